// The one text-output routine and its companions. PrintMessage keeps no line
// memory of its own: it reads the cursor before every word, so each message
// continues exactly where the previous one stopped.
#include "text/output.h"

#include <string>

#include "core/interpreter.h"
#include "core/transfer.h"
#include "world/world.h"

namespace yarn {

namespace {

constexpr char kGraveAccent = '`';
constexpr char kTakeBack = '\\';
// What the printer receives for each cell taken back.
constexpr char kPrinterRubout = 127;

// One cell back: the last cell of the row above from column 1. At the very
// first cell there is nothing earlier, so the cursor stays put.
void StepBack(Interpreter& in) {
  int row = in.screen.Row();
  int column = in.screen.Column();
  if (column > 1) {
    in.screen.MoveTo(row, column - 1);
  } else if (row > 1) {
    in.screen.MoveTo(row - 1, in.settings.ScreenColumns);
  }
  if (in.PrinterEcho) in.printer.WriteChar(kPrinterRubout);
}

}  // namespace

void PrintMessage(Interpreter& in) {
  std::string& text = in.MessageOut;
  // A grave accent prints as a quotation mark. Most messages have none; the
  // search (the C library's) passes over the rest in wide steps.
  for (size_t at = text.find(kGraveAccent); at != std::string::npos; at = text.find(kGraveAccent, at + 1))
    text[at] = '"';

  size_t takeBack = 0;
  while (takeBack < text.size() && text[takeBack] == kTakeBack) {
    StepBack(in);
    ++takeBack;
  }
  text.erase(0, takeBack);
  text.push_back(' ');

  const std::string_view all(text);
  size_t p = 0;
  for (;;) {
    // The word runs from p up to and including the next blank; there always
    // is one, since a blank was appended.
    size_t x = all.find(' ', p);
    int row = in.screen.Row();
    int column = in.screen.Column();
    // On the last text row two cells are kept free, so that the trailing
    // blank never reaches the last cell and scrolls the screen.
    int limit = row == kLastTextRow ? in.settings.ScreenColumns - 2 : in.settings.ScreenColumns;
    if (column + static_cast<int>(x - p) > limit) {
      EndLine(in);
      column = in.screen.Column();
      limit = in.screen.Row() == kLastTextRow ? in.settings.ScreenColumns - 2 : in.settings.ScreenColumns;
    }
    // The words after it that follow with one blank between and fit on the
    // row as it stands go out in the same write: the rule above would let
    // each of them stay on this row.
    int after = column + static_cast<int>(x - p + 1);  // the cursor's column after the blank
    while (x + 1 < all.size() && all[x + 1] != ' ' && after <= in.settings.ScreenColumns) {
      const size_t next = all.find(' ', x + 1);
      if (after + static_cast<int>(next - x - 1) > limit) break;
      after += static_cast<int>(next - x);
      x = next;
    }

    std::string_view words = all.substr(p, x - p + 1);
    in.screen.Write(words);
    if (in.PrinterEcho) in.printer.Write(words);

    p = x + 1;
    while (p < all.size() && all[p] == ' ') ++p;
    if (p >= all.size()) return;
  }
}

void Print(Interpreter& in, std::string_view text) {
  in.MessageOut = text;
  PrintMessage(in);
}

namespace {

// With the scrolling text window: a new row, the window's rows moving up one
// when the cursor is on its last.
void ScrollingNewLine(Interpreter& in) {
  if (in.screen.Row() != kLastTextRow) {
    in.screen.NewLine();
    return;
  }
  in.screen.ScrollRows(kWindowTop, kLastTextRow);
  in.screen.MoveTo(kLastTextRow, 1);
}

}  // namespace

void EndLine(Interpreter& in) {
  if (in.screen.Row() == kLastTextRow && in.PicturesOn() && in.options.ScrollText) {
    ScrollingNewLine(in);
  } else if (in.screen.Row() == kLastTextRow && in.PicturesOn()) {
    PageTextWindow(in);
  } else {
    in.screen.NewLine();
  }
  if (in.PrinterEcho) in.printer.NewLine();
}

void PageTextWindow(Interpreter& in) {
  if (in.screen.Row() == kWindowTop && in.screen.Column() == 1) return;
  if (in.options.ScrollText) {
    // No wait: the next text follows on a row of its own.
    if (in.screen.Column() != 1) ScrollingNewLine(in);
    return;
  }
  WaitForKey(in);
  // Rows 21 to 24 are blanked but for the very last cell, which would scroll.
  in.screen.EraseRows(kWindowTop, kLastTextRow);
  in.screen.MoveTo(kWindowTop, 1);
}

void WaitForKey(Interpreter& in) {
  in.sound.Beep();
  if (!in.keyboard.WaitKey()) EndProgram(0);
}

void HitAnyKey(Interpreter& in) {
  Print(in, "<Hit any key>");
  WaitForKey(in);
}

void WriteScreenLine(Interpreter& in, std::string_view text) {
  in.screen.Write(text);
  in.screen.NewLine();
}

}  // namespace yarn
