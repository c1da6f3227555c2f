// The one text-output routine and its companions. PrintMessage keeps no line
// memory of its own: it reads the cursor before every word, so each message
// continues exactly where the previous one stopped.
#include "text/output.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/transfer.h"
#include "text/text_line.h"
#include "util/chars16.h"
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

// What PrintMessage needs to know of a text before it prints it.
struct TextShape {
  bool graves = false;  // it holds a grave accent
  // Nothing but single blanks between its words, none before the first, and
  // at least one word: the text may go out a row's worth of words at a time
  // (PrintRuns). Any other text goes word by word.
  bool plain = false;
};

// The text must not end with a blank (see Words).
TextShape ShapeOf(std::string_view text) {
  TextShape shape;
  if (text.empty() || text.front() == ' ') {
    // Word by word, but its grave accents are quotation marks all the same.
    shape.graves = text.find(kGraveAccent) != std::string_view::npos;
    return shape;
  }
  const size_t size = text.size();
  if (size > 16) {
    // Sixteen characters and the sixteen one further at a time: a lane
    // with a blank in both is a double blank. The last window ends at the
    // text's end, overlapping the one before.
    const Chars16 blank = Splat16(' ');
    const Chars16 accent = Splat16(kGraveAccent);
    Chars16 doubles{};
    Chars16 graves{};
    const auto look = [&](size_t at) {
      const Chars16 here = Load16(text.data() + at);
      const Chars16 next = Load16(text.data() + at + 1);
      doubles |= (here == blank) & (next == blank);
      graves |= here == accent;
    };
    for (size_t at = 0; at + 17 < size; at += 16) look(at);
    look(size - 17);
    // The window's last character has its neighbour in `next` only: the
    // text's last character, which is no blank.
    graves |= Load16(text.data() + size - 16) == accent;
    shape.graves = AnySet(graves);
    shape.plain = !AnySet(doubles);
    return shape;
  }
  bool doubleBlank = false;
  for (size_t i = 0; i < size; ++i) {
    shape.graves = shape.graves || text[i] == kGraveAccent;
    doubleBlank = doubleBlank || (i > 0 && text[i] == ' ' && text[i - 1] == ' ');
  }
  shape.plain = !doubleBlank;
  return shape;
}

// The text without its trailing blanks, which print as nothing more than the
// blank after the last word; a text of blanks alone stays as it is.
std::string_view Words(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return end == 0 ? text : text.substr(0, end);
}

// Steps back one cell for each leading backslash; returns how many there are.
size_t TakeBack(Interpreter& in, std::string_view text) {
  size_t count = 0;
  while (count < text.size() && text[count] == kTakeBack) {
    StepBack(in);
    ++count;
  }
  return count;
}

void ReplaceGraves(std::string& text) {
  for (size_t at = text.find(kGraveAccent); at != std::string::npos; at = text.find(kGraveAccent, at + 1))
    text[at] = '"';
}

void Emit(Interpreter& in, std::string_view words) {
  in.screen.Write(words);
  if (in.PrinterEcho) in.printer.Write(words);
}

// The word-by-word rule, for any text: a word (with the blank after it)
// that would pass the row's limit from the cursor is put on a new row first;
// blanks between words are one each on the screen. `text` ends with a blank.
void PrintWordByWord(Interpreter& in, std::string_view all) {
  size_t p = 0;
  for (;;) {
    // The word runs from p up to and including the next blank; there always
    // is one, since the text ends with one.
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
    Emit(in, all.substr(p, x - p + 1));
    p = x + 1;
    while (p < all.size() && all[p] == ' ') ++p;
    if (p >= all.size()) return;
  }
}

// The blank that ends the last of the words from `from` on whose blanks lie
// at most `room` characters further (text.size() standing for the blank
// after the last word), or npos when even the first word's does not.
inline size_t LastBreak(std::string_view text, size_t from, int room) {
  if (room < 0) return std::string_view::npos;
  const size_t end = from + static_cast<size_t>(room);
  if (end >= text.size()) return text.size();
  for (size_t i = end + 1; i-- > from;)
    if (text[i] == ' ') return i;
  return std::string_view::npos;
}

// Where the words of a plain text from `from` on stop on the cursor's row.
inline size_t RowBreak(Interpreter& in, std::string_view text, size_t from) {
  const int columns = in.settings.ScreenColumns;
  const int limit = in.screen.Row() == kLastTextRow ? columns - 2 : columns;
  return LastBreak(text, from, limit - in.screen.Column());
}

// The same rule as PrintWordByWord for a plain text, a row at a time: the
// words of a row are found by looking back from the row's limit for a blank,
// instead of word by word. When `blankAfter`, the character after the text
// is a blank that may be written with it.
void PrintRuns(Interpreter& in, std::string_view text, bool blankAfter) {
  size_t p = 0;
  for (;;) {
    size_t end = RowBreak(in, text, p);
    if (end == std::string_view::npos) {
      // Not even the first word fits: a new row, and there it goes out
      // whole, wrapping if it is longer than the row.
      EndLine(in);
      end = RowBreak(in, text, p);
      if (end == std::string_view::npos) end = std::min(text.find(' ', p), text.size());
    }
    if (end < text.size()) {
      Emit(in, text.substr(p, end - p + 1));
      p = end + 1;
      continue;
    }
    if (blankAfter) {
      Emit(in, std::string_view(text.data() + p, text.size() - p + 1));
    } else {
      Emit(in, text.substr(p));
      Emit(in, " ");
    }
    return;
  }
}

// `text`, whose words are its first `length` characters, printed as its shape
// allows: a grave accent as a quotation mark, a blank after the last word.
inline void PrintShaped(Interpreter& in, std::string& text, size_t length, TextShape shape) {
  if (shape.graves) ReplaceGraves(text);
  text.push_back(' ');
  if (shape.plain)
    PrintRuns(in, std::string_view(text.data(), length), true);
  else
    PrintWordByWord(in, text);
}

}  // namespace

void PrintMessage(Interpreter& in) {
  std::string& text = in.MessageOut;
  const size_t takeBack = TakeBack(in, text);
  if (takeBack != 0) text.erase(0, takeBack);
  const std::string_view words = Words(text);
  PrintShaped(in, text, words.size(), ShapeOf(words));
}

void Print(Interpreter& in, std::string_view text) {
  text.remove_prefix(TakeBack(in, text));
  const std::string_view words = Words(text);
  const TextShape shape = ShapeOf(words);
  if (shape.plain && !shape.graves) {
    // The words and their blank in one write, from a copy on the stack.
    std::array<char, 256> line;
    if (words.size() < line.size()) {
      std::memcpy(line.data(), words.data(), words.size());
      line[words.size()] = ' ';
      PrintRuns(in, std::string_view(line.data(), words.size()), true);
    } else {
      PrintRuns(in, words, false);
    }
    return;
  }
  std::string& copy = in.MessageOut;
  copy.assign(text);
  PrintShaped(in, copy, words.size(), shape);
}

void PrintLine(Interpreter& in, TextLine& line) {
  std::string_view text = line.View();
  const size_t takeBack = TakeBack(in, text);
  text.remove_prefix(takeBack);
  const std::string_view words = Words(text);
  const TextShape shape = ShapeOf(words);
  char* const start = line.Data() + takeBack;
  if (shape.graves) std::replace(start, start + text.size(), kGraveAccent, '"');
  start[text.size()] = ' ';
  const std::string_view all(start, text.size() + 1);
  if (shape.plain)
    PrintRuns(in, all.substr(0, words.size()), true);
  else
    PrintWordByWord(in, all);
}

bool PrintsAsOneText(const Interpreter& in, const TextLine& line) {
  // A word shorter than the narrowest row's limit always goes out whole on
  // one row with its blank after it.
  const size_t shortest = static_cast<size_t>(std::max(in.settings.ScreenColumns - 2, 1));
  // A run of that many letters holds one of the places shortest - 1,
  // 2 * shortest - 1, ...: only the words at those places are measured.
  const std::string_view text = line.View();
  for (size_t at = shortest - 1; at < text.size(); at += shortest) {
    if (text[at] == ' ') continue;
    size_t start = at;
    size_t end = at + 1;
    while (start > 0 && text[start - 1] != ' ') --start;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end - start >= shortest) return false;
  }
  return true;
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
