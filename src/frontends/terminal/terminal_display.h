#pragma once
// The terminal as the terminal front-end uses it: an ncurses session that
// shows the emulated screen (centred, in colour where the terminal has it, the
// picture area through the picture renderer), lays itself out again when the
// terminal is resized, and gives the terminal back as it was when closed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frontends/scrollback.h"
#include "frontends/terminal/layout.h"
#include "frontends/terminal/picture_area.h"
#include "frontends/terminal/picture_renderer.h"
#include "frontends/terminal/terminal_colours.h"
#include "platform/screen.h"

struct screen;

namespace yarn {

class Screen;

// What the player is being asked for, which decides the cursor and the cue.
enum class Presence {
  Busy,        // the game is running or pausing: no cursor
  Typing,      // a line is being read: the cursor at the caret
  WaitingKey,  // a key wait: a small cue at the foot of the text window
};

class TerminalDisplay {
 public:
  // Starts ncurses on standard input and output; nullptr, with the reason in
  // `error`, when they are not a usable terminal.
  static std::unique_ptr<TerminalDisplay> Open(bool pixelPictures, std::string& error);
  ~TerminalDisplay();
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Brings the terminal up to date with `screen` when anything changed: the
  // screen (its Version()), the presence, or the terminal's size.
  void Present(const Screen& screen, Presence presence);
  // Draws everything again from scratch at the next Present (Ctrl-L).
  void Repaint();
  // What the player can read again; while `reader` is reading, Present shows
  // those lines (the terminal's rows less a status line) instead of the
  // game's screen.
  void SetScrollback(const Scrollback* scrollback, const ScrollbackReader* reader) {
    scrollback_ = scrollback;
    reader_ = reader;
  }
  int ReadingRows() const { return std::max(1, terminalRows_ - 1); }
  // The width of the reading view: the screen's, or the terminal's when narrower.
  size_t ReadingWidth(const Screen& screen) const {
    return static_cast<size_t>(
        std::max(1, terminalColumns_ < 0 ? screen.Columns() : std::min(screen.Columns(), terminalColumns_)));
  }
  // A question or notice shown in reverse video on the terminal's last rows,
  // over whatever is there; empty for none.
  void SetNotice(std::string_view text) { notice_ = text; }
  // Where the player is: on the terminal's last row when the screen leaves
  // it spare (and no notice is shown), and in the terminal's title where the
  // terminal has one. Empty for nothing.
  void SetStatus(std::string_view text);
  // A passing word of the program's (what a question's keys do), shown on
  // the spare rows in place of the room until cleared; where there are none,
  // over the screen's top rows, so that it never hides the game's question.
  void SetHint(std::string_view text) { hint_ = text; }
  // The terminal's size when last drawn (-1 before).
  int Rows() const { return terminalRows_; }
  bool Unicode() const { return unicode_; }
  // Whether pictures go out as the terminal's own pixel graphics.
  bool PixelPictures() const { return picture_.Pixels() != PixelProtocol::None; }
  void Beep();
  // Ends ncurses and puts the terminal back; later calls do nothing.
  void Close();

 private:
  TerminalDisplay(::screen* session, ColourDepth depth, bool unicode, PixelProtocol pixels);
  void MeasureCells();
  void DrawTooSmall(int rows, int columns, int fewestColumns);
  void DrawReading(const Screen& screen);
  void DrawNarrow(const Screen& screen);
  // `text` in reverse video on the terminal's last rows (as many as it needs,
  // up to three), each line centred over the screen's columns.
  void DrawBar(const Screen& screen, std::string_view text);
  void DrawLine(const Screen& screen, int y, std::string_view text);
  void DrawPictureArea(const Screen& screen);
  void ClearBand();
  // Rows `first` to 25, those that changed since they were drawn.
  void DrawTextRows(const Screen& screen, int first);
  bool HoldsPicture(const Screen& screen);
  void DrawCue(const Screen& screen);
  void PlaceCursor(const Screen& screen, Presence presence);
  void EmitPixels();
  // Takes a pixel picture off the terminal, if one is there.
  void RemovePixels();
  // The colour pair of the screen's text (bold for the bright colours where
  // the terminal has only eight).
  int TextPair(const Screen& screen, bool& bold) const;

  ::screen* session_;
  ColourDepth depth_;
  bool unicode_;
  PictureRenderer picture_;

  // What the terminal shows now.
  int terminalRows_ = -1;
  int terminalColumns_ = -1;
  int screenColumns_ = 0;
  bool graphics_ = false;
  TerminalLayout layout_;
  uint64_t version_ = 0;
  Presence presence_ = Presence::Busy;
  bool full_ = true;
  bool pictureShown_ = false;
  int cursorVisibility_ = -1;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  PictureAreaSnapshot shownPicture_;
  // Whether rows 1 to 20 hold a picture, for the memory and rows it was
  // found for: a keystroke changes neither, and is not worth finding it again.
  PictureAreaSnapshot holdsKey_;
  std::array<std::array<char, kTextColumns>, kPictureRows> holdsRows_{};
  bool holds_ = false;
  bool holdsKnown_ = false;
  // The text rows as drawn, so that only the rows that changed are drawn
  // again (a keystroke changes one); not to be trusted when textStale_.
  std::array<std::array<char, kTextColumns>, kScreenRows> shownRows_{};
  int shownPair_ = -1;
  bool textStale_ = true;
  int cueRow_ = 0;  // the screen row the cue was drawn over (0 none)
  // Each character's cell in the text's colours (of pair glyphsPair_).
  std::array<cchar_t, 256> glyphs_{};
  int glyphsPair_ = -1;
  bool glyphsBold_ = false;
  bool row25HasText_ = false;
  NarrowView narrow_;

  const Scrollback* scrollback_ = nullptr;
  const ScrollbackReader* reader_ = nullptr;
  bool shownReading_ = false;
  size_t shownTop_ = 0;
  std::string notice_;
  std::string shownNotice_;
  std::string status_;
  std::string shownStatus_;
  std::string hint_;
  std::string shownHint_;
  bool titleSet_ = false;  // the terminal's own title was pushed, to pop at the end

  // Pixel pictures: the size of a cell in pixels (0 when the terminal does
  // not say) and the image waiting to go out after the cells.
  double cellAspect_ = 0.5;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  bool pixelsPending_ = false;
  bool pixelsOnScreen_ = false;
  std::string pixelSequence_;
  // The bytes of picture cells written past ncurses.
  std::string directBytes_;
};

}  // namespace yarn
