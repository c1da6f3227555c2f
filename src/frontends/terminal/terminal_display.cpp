// The ncurses session of the terminal front-end: drawing the emulated screen,
// following resizes, and restoring the terminal at the end.
#include "frontends/terminal/terminal_display.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "frontends/notice_lines.h"
#include "frontends/terminal/terminal_signals.h"
#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace yarn {
namespace {

constexpr int kCueRow = kLastScrollRow;

// An empty text counts as blank too.
bool Blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The sequences that undo what ncurses set up, with any padding markers
// ("$<5>") taken out, for the signal handler to write on its own.
std::string RestoreSequence() {
  // tigetstr reads the current terminal's description, so this may run only once newterm has set
  // one up. Capabilities the terminal lacks are skipped.
  std::string all;
  for (const char* name : {"rmcup", "cnorm", "sgr0", "op", "rmkx"}) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) continue;
    for (const char* p = value; *p != '\0'; ++p) {
      // Jumps to the closing bracket, and the loop's own step then passes it: "a$<5>b" gives "ab".
      // A marker that is never closed is copied as it stands.
      if (p[0] == '$' && p[1] == '<') {
        const char* end = std::strchr(p, '>');
        if (end != nullptr) {
          p = end;
          continue;
        }
      }
      all.push_back(*p);
    }
  }
  return all;
}

// Takes numbers from 0 up. The digits come out last first, so 25 is stored as 5, 2 and then
// appended backwards; testing after the first step makes 0 give one digit.
void AppendNumber(std::string& out, int value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 11);
  while (n > 0) out.push_back(digits[--n]);
}

// Cursor to a terminal row and column (from 0).
void AppendCursorMove(std::string& out, int row, int column) {
  // The terminal counts from 1, so row 0, column 0 is sent as 1;1.
  out += "\x1b[";
  AppendNumber(out, row + 1);
  out.push_back(';');
  AppendNumber(out, column + 1);
  out.push_back('H');
}

// Goes past ncurses straight to the terminal. write may take only part of the bytes, so the loop
// carries on from where it stopped.
void WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

constexpr const char* kKittyDeleteAll = "\x1b_Ga=d\x1b\\";

}  // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(bool pixelPictures, std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "the terminal front-end needs a terminal on standard input and output";
    return nullptr;
  }
  // The character classes only: the game's numbers and texts stay as they are.
  std::setlocale(LC_CTYPE, "");
  // Needs the locale set just above: until then the codeset is that of the plain C locale.
  const bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const PixelProtocol pixels = pixelPictures ? DetectPixelProtocol() : PixelProtocol::None;

  // The handlers go in before newterm, so the failing path below has to take them out again; after
  // success Close does it.
  InstallTerminalSignals();
  ::screen* session = newterm(nullptr, stdout, stdin);
  if (session == nullptr) {
    RemoveTerminalSignals();
    const char* term = std::getenv("TERM");
    error = std::string("cannot use the terminal type ") + (term != nullptr ? term : "(TERM is not set)");
    return nullptr;
  }
  set_term(session);
  if (has_colors()) {
    start_color();
    // Lets colour number -1 stand for the terminal's own default colours.
    use_default_colors();
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // Escape also begins the function keys' sequences, so ncurses waits to see whether more follows.
  // 25 ms instead of its usual second makes a lone Escape answer promptly.
  set_escdelay(25);
  SetTerminalRestoreSequence(RestoreSequence());
  // COLORS has its value only after start_color, so the depth is worked out here and not earlier.
  return std::unique_ptr<TerminalDisplay>(
      new TerminalDisplay(session, DepthOf(has_colors(), COLORS), unicode, pixels));
}

TerminalDisplay::TerminalDisplay(::screen* session, ColourDepth depth, bool unicode, PixelProtocol pixels)
    : session_(session), depth_(depth), unicode_(unicode), picture_(depth, unicode, pixels) {}

TerminalDisplay::~TerminalDisplay() {
  Close();
}

// Terminals known to take a window title (OSC 2) and to keep a stack of
// titles (CSI 22 t and 23 t) so that the old one comes back at the end.
bool TakesTitle() {
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  const std::string_view type(term);
  for (const std::string_view known :
       {"xterm", "tmux", "screen", "rxvt", "alacritty", "foot", "kitty", "vte"})
    if (type.starts_with(known)) return true;
  return false;
}

void TerminalDisplay::SetStatus(std::string_view text) {
  if (text == status_) return;
  status_.assign(text);
  if (session_ == nullptr || !TakesTitle()) return;
  std::string sequence;
  if (!titleSet_) sequence += "\x1b[22;0t";
  titleSet_ = true;
  sequence += "\x1b]2;";
  // Only printable ASCII goes into the sequence.
  for (const char c : text.empty() ? std::string_view("Yarnspin") : text)
    sequence += c >= ' ' && c < 127 ? c : '?';
  if (!text.empty()) sequence += " - Yarnspin";
  sequence += '\x07';
  WriteAll(sequence);
}

void TerminalDisplay::Close() {
  if (session_ == nullptr) return;
  if (pixelsOnScreen_ && picture_.Pixels() == PixelProtocol::Kitty) WriteAll(kKittyDeleteAll);
  if (titleSet_) WriteAll("\x1b[23;0t");
  picture_.ReleaseWindows();
  endwin();
  delscreen(session_);
  session_ = nullptr;
  RemoveTerminalSignals();
}

// Draws nothing itself. It marks everything as stale, and the next Present redraws from a cleared
// terminal.
void TerminalDisplay::Repaint() {
  if (session_ == nullptr) return;
  full_ = true;
  clearok(curscr, TRUE);
}

void TerminalDisplay::Beep() {
  if (session_ != nullptr) beep();
}

// Terminals may report no pixel size. The cell size then stays 0, which rules out pixel images,
// and the aspect stays 0.5. With 800 x 480 pixels for 80 x 24 cells, a cell is 10 x 20.
void TerminalDisplay::MeasureCells() {
  winsize size{};
  cellWidth_ = 0;
  cellHeight_ = 0;
  cellAspect_ = 0.5;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
      size.ws_xpixel > 0 && size.ws_ypixel > 0) {
    cellWidth_ = size.ws_xpixel / size.ws_col;
    cellHeight_ = size.ws_ypixel / size.ws_row;
    if (cellWidth_ > 0 && cellHeight_ > 0) cellAspect_ = static_cast<double>(cellWidth_) / cellHeight_;
  }
}

void TerminalDisplay::Present(const Screen& screen, Presence presence) {
  if (session_ == nullptr) return;
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  // Row 25 only matters to a terminal without room for it.
  const bool row25HasText = rows < kScreenRows && !Blank(screen.RowView(kScreenRows));
  if (rows != terminalRows_ || columns != terminalColumns_ || screen.Columns() != screenColumns_ ||
      screen.Graphics() != graphics_ || row25HasText != row25HasText_) {
    terminalRows_ = rows;
    terminalColumns_ = columns;
    screenColumns_ = screen.Columns();
    graphics_ = screen.Graphics();
    row25HasText_ = row25HasText;
    MeasureCells();
    layout_ = ComputeLayout(columns, rows, screenColumns_, graphics_, cellAspect_, row25HasText);
    full_ = true;
  }
  const bool reading = scrollback_ != nullptr && reader_ != nullptr && reader_->Reading();
  const size_t top = reading ? reader_->Top() : 0;
  if (reading != shownReading_ || top != shownTop_ || notice_ != shownNotice_ || hint_ != shownHint_) {
    full_ = true;
    shownReading_ = reading;
    shownTop_ = top;
    shownNotice_ = notice_;
    shownHint_ = hint_;
  }
  // A new status (at every move) is drawn over the old one's row alone.
  const bool statusChanged = status_ != shownStatus_;
  shownStatus_ = status_;
  if (!full_ && !statusChanged && screen.Version() == version_ && presence == presence_) return;

  if (full_) {
    erase();
    RemovePixels();
    pictureShown_ = false;
  }
  // A bar, hint or status is drawn again at every drawing while it is shown
  // (and its going draws everything again); the cue goes with the next
  // drawing of its row (DrawTextRows).
  if (full_) textStale_ = true;
  version_ = screen.Version();
  presence_ = presence;

  if (layout_.tooSmall) {
    // The text screen also plays broken into lines of 40 columns.
    DrawTooSmall(rows, columns, graphics_ ? screenColumns_ : std::min(screenColumns_, kNarrowestColumns));
  } else if (reading) {
    DrawReading(screen);
  } else if (layout_.narrow) {
    DrawNarrow(screen);
  } else {
    int firstTextRow = 1;
    if (graphics_) {
      DrawPictureArea(screen);
      if (pictureShown_) firstTextRow = kPictureRows + 1;
    }
    DrawTextRows(screen, firstTextRow);
    if (presence == Presence::WaitingKey) DrawCue(screen);
  }
  if (layout_.narrow && !reading && presence == Presence::WaitingKey) DrawCue(screen);
  if (!notice_.empty() && !layout_.tooSmall) DrawBar(screen, notice_);
  // A hint below the screen where it leaves rows spare, else over the
  // screen's top rows (the oldest text, or the picture's top), never over the
  // question at the foot; the room's name on a spare row when there is no hint.
  const int spareRows =
      layout_.narrow ? 0 : rows - (layout_.textTop + (layout_.lastRow - layout_.firstRow + 1));
  if (notice_.empty() && !reading && !layout_.tooSmall) {
    const int width = std::min(screen.Columns(), terminalColumns_);
    const auto centred = [&](int y, std::string_view line) {
      line = line.substr(0, static_cast<size_t>(width));
      mvaddnstr(y, layout_.textLeft + (width - static_cast<int>(line.size())) / 2, line.data(),
                static_cast<int>(line.size()));
    };
    if (!hint_.empty()) {
      NoticeLines lines;
      const int count = static_cast<int>(WrapNotice(hint_, static_cast<size_t>(width), lines));
      const int top = spareRows >= count ? rows - count : 0;
      attron(A_REVERSE);
      for (int i = 0; i < count; ++i) centred(top + i, lines[static_cast<size_t>(i)]);
      attroff(A_REVERSE);
    } else if (spareRows > 0) {
      if (statusChanged) {
        move(rows - 1, 0);
        clrtoeol();
      }
      attron(A_DIM);
      centred(rows - 1, status_);
      attroff(A_DIM);
    }
  }
  PlaceCursor(screen, reading || !notice_.empty() ? Presence::Busy : presence);
  wnoutrefresh(stdscr);
  doupdate();
  if (pixelsPending_) EmitPixels();
  full_ = false;
}

void TerminalDisplay::DrawTooSmall(int rows, int columns, int fewestColumns) {
  erase();
  std::array<std::string, 3> lines = {"The game needs ", "the terminal is ", "please make it larger."};
  AppendNumber(lines[0], fewestColumns);
  lines[0] += " x ";
  AppendNumber(lines[0], kFewestRows);
  lines[0] += ",";
  AppendNumber(lines[1], columns);
  lines[1] += " x ";
  AppendNumber(lines[1], rows);
  lines[1] += ":";
  const int top = std::max(0, rows / 2 - 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Lines are cut to the terminal's width, so the message still shows its beginning in a very
    // narrow one.
    const int width = std::min(static_cast<int>(lines[i].size()), columns);
    mvaddnstr(top + static_cast<int>(i), std::max(0, (columns - width) / 2), lines[i].c_str(), width);
  }
}

void TerminalDisplay::DrawNarrow(const Screen& screen) {
  // The pieces move between terminal rows as the screen scrolls and are
  // shorter than the rows: every row is drawn again from blank (curses sends
  // the terminal only what changed).
  erase();
  std::array<std::string_view, kScreenRows> rows{};
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string_view text = screen.RowView(row);
    const size_t end = text.find_last_not_of(' ');
    rows[static_cast<size_t>(row - 1)] =
        end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
  }
  narrow_ = ComputeNarrowView(rows, terminalColumns_, terminalRows_, screen.Row(), screen.Column());
  const auto width = static_cast<size_t>(terminalColumns_);
  for (int y = 0; y < narrow_.count; ++y) {
    const NarrowPiece& piece = narrow_.pieces[static_cast<size_t>(y)];
    const std::string_view text = rows[static_cast<size_t>(piece.row - 1)];
    const auto from = static_cast<size_t>(piece.column - 1);
    const auto shown = static_cast<size_t>(piece.length);
    DrawLine(screen, y, from < text.size() ? text.substr(from, std::min(shown, width)) : std::string_view{});
  }
}

void TerminalDisplay::DrawReading(const Screen& screen) {
  const size_t width = ReadingWidth(screen);
  const size_t total = scrollback_->Rows(screen, width);
  const int height = ReadingRows();
  for (int y = 0; y < height; ++y) {
    const size_t index = reader_->Top() + static_cast<size_t>(y);
    // Near the end there may be fewer rows than the height; the rest stay as they were erased.
    if (index >= total) break;
    DrawLine(screen, y, scrollback_->Row(screen, width, index));
  }
  DrawBar(screen, kReadingBar);
}

void TerminalDisplay::DrawLine(const Screen& screen, int y, std::string_view text) {
  bool bold = false;
  const int pair = TextPair(screen, bold);
  if (pair != glyphsPair_ || bold != glyphsBold_) {
    // Every character's cell in these colours, so that a row is a copy each.
    for (int c = 0; c < 256; ++c) {
      wchar_t glyph[2] = {L'?', L'\0'};
      if (unicode_)
        glyph[0] = static_cast<wchar_t>(Cp437ToUnicode(static_cast<unsigned char>(c)));
      else if (c >= ' ' && c < 127)
        glyph[0] = static_cast<wchar_t>(c);
      else if (c == 0)
        glyph[0] = L' ';
      int cellPair = pair;
      setcchar(&glyphs_[static_cast<size_t>(c)], glyph, bold ? A_BOLD : A_NORMAL, 0, &cellPair);
    }
    glyphsPair_ = pair;
    glyphsBold_ = bold;
  }
  std::array<cchar_t, kTextColumns> cells;  // the first n are handed on
  const size_t n = std::min(text.size(), cells.size());
  for (size_t i = 0; i < n; ++i) cells[i] = glyphs_[static_cast<unsigned char>(text[i])];
  mvadd_wchnstr(y, layout_.textLeft, cells.data(), static_cast<int>(n));
}

void TerminalDisplay::DrawBar(const Screen& screen, std::string_view text) {
  const int width = std::min(screen.Columns(), terminalColumns_);
  NoticeLines lines;
  const size_t count = WrapNotice(text, static_cast<size_t>(width), lines);
  attron(A_REVERSE);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view shown = lines[i];
    std::string bar(static_cast<size_t>(width), ' ');
    // Centres the line in a bar of blanks: 11 characters in a width of 40 start at 14. The line
    // must not be wider than the bar, since the subtraction is unsigned.
    bar.replace((static_cast<size_t>(width) - shown.size()) / 2, shown.size(), shown);
    // The bar's last line is on the terminal's bottom row: two lines in 24 rows go on rows 22 and
    // 23.
    mvaddnstr(terminalRows_ - static_cast<int>(count - i), layout_.textLeft, bar.c_str(), width);
  }
  attroff(A_REVERSE);
}

bool TerminalDisplay::HoldsPicture(const Screen& screen) {
  bool rowsSame = holdsKnown_;
  for (int row = 1; row <= kPictureRows; ++row) {
    const std::string_view text = screen.RowView(row);
    auto& shown = holdsRows_[static_cast<size_t>(row - 1)];
    if (rowsSame && std::equal(text.begin(), text.end(), shown.begin())) continue;
    rowsSame = false;
    std::copy(text.begin(), text.end(), shown.begin());
  }
  if (holdsKey_.Update(screen) || !rowsSame) holds_ = PictureAreaHoldsPicture(screen);
  holdsKnown_ = true;
  return holds_;
}

void TerminalDisplay::DrawPictureArea(const Screen& screen) {
  if (!HoldsPicture(screen)) {
    if (pictureShown_) {
      ClearBand();
      RemovePixels();
      textStale_ = true;
    }
    pictureShown_ = false;
    return;
  }
  const bool changed = shownPicture_.Update(screen);
  if (pictureShown_ && !changed) return;
  if (!pictureShown_) ClearBand();
  pictureShown_ = true;
  textStale_ = true;
  if (picture_.Pixels() != PixelProtocol::None && cellWidth_ > 0 &&
      picture_.BuildPixels(screen, layout_.image, cellWidth_, cellHeight_, pixelSequence_)) {
    pixelsPending_ = true;
    return;
  }
  // Unless ncurses is about to draw the whole terminal afresh, the picture's
  // cells go out now, before ncurses' update draws whatever lies over them.
  const bool direct = !isendwin() && !is_cleared(curscr) && !is_cleared(stdscr);
  picture_.DrawCells(screen, layout_.image, direct, directBytes_);
  if (!directBytes_.empty()) WriteAll(directBytes_);
}

// The picture can reach above the text of row 1, so clearing starts at the higher of the two. In
// 80 x 40 cells of aspect 0.5 the image is 24 rows high from row 5 and the text starts at row 9,
// so rows 5 to 28 are cleared.
void TerminalDisplay::ClearBand() {
  const int top = std::max(0, std::min(layout_.image.top, layout_.textTop + layout_.firstRow - 1));
  const int bottom = layout_.textTop + kPictureRows - 1;
  for (int y = top; y <= bottom; ++y) {
    move(y, 0);
    clrtoeol();
  }
}

void TerminalDisplay::RemovePixels() {
  if (!pixelsOnScreen_) return;
  // Pixel images are not part of ncurses' picture of the screen: only a
  // full repaint is sure to take one away.
  if (picture_.Pixels() == PixelProtocol::Kitty) WriteAll(kKittyDeleteAll);
  clearok(curscr, TRUE);
  pixelsOnScreen_ = false;
}

int TerminalDisplay::TextPair(const Screen& screen, bool& bold) const {
  bold = false;
  if (depth_ == ColourDepth::None) return 0;
  // In the graphics mode text is drawn in colour 3 on the background colour.
  const int foregroundCga =
      graphics_ ? ColourNumberOf(screen.Background(), screen.Palette(), 3) : kTextForeground;
  const int backgroundCga =
      graphics_ ? ColourNumberOf(screen.Background(), screen.Palette(), 0) : kTextBackground;
  const TerminalColour fg = ForegroundOf(depth_, foregroundCga);
  bold = fg.bold;
  const int pair = alloc_pair(fg.number, BackgroundOf(depth_, backgroundCga));
  // A failed allocation falls back to pair 0, the default colours.
  return pair < 0 ? 0 : pair;
}

void TerminalDisplay::DrawTextRows(const Screen& screen, int first) {
  bool bold = false;
  const int pair = TextPair(screen, bold);
  if (pair != shownPair_) textStale_ = true;
  shownPair_ = pair;
  // The row the cue was drawn over, drawn again whether or not it changed.
  const int cueRow = cueRow_;
  cueRow_ = 0;
  for (int row = first; row <= kScreenRows; ++row) {
    if (row < layout_.firstRow || row > layout_.lastRow) continue;
    const std::string_view text = screen.RowView(row);
    auto& shown = shownRows_[static_cast<size_t>(row - 1)];
    if (!textStale_ && row != cueRow && std::equal(text.begin(), text.end(), shown.begin())) continue;
    std::copy(text.begin(), text.end(), shown.begin());
    DrawLine(screen, layout_.textTop + row - 1, text);
  }
  textStale_ = false;
}

void TerminalDisplay::DrawCue(const Screen& screen) {
  // The last cell of row 24 is where the text output never writes while
  // paging; a line being typed may have used it, then row 25 takes the cue.
  const int row =
      screen.At(kCueRow, screen.Columns()) == ' ' || layout_.lastRow < kScreenRows ? kCueRow : kCueRow + 1;
  bool bold = false;
  int pair = TextPair(screen, bold);
  const wchar_t glyph[2] = {unicode_ ? L'\u25BC' : L'v', L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, A_BLINK, 0, &pair);
  if (layout_.narrow) {
    mvadd_wchnstr(terminalRows_ - 1, terminalColumns_ - 1, &cell, 1);  // the terminal's corner
  } else {
    mvadd_wchnstr(layout_.textTop + row - 1, layout_.textLeft + screen.Columns() - 1, &cell, 1);
    cueRow_ = row;
  }
}

// Must come after all other drawing, which moves the cursor. The position is kept in members
// because EmitPixels has to return to it.
void TerminalDisplay::PlaceCursor(const Screen& screen, Presence presence) {
  const int visibility = presence == Presence::Typing && !layout_.tooSmall ? 1 : 0;
  if (visibility != cursorVisibility_) {
    curs_set(visibility);
    cursorVisibility_ = visibility;
  }
  if (layout_.tooSmall) {
    cursorRow_ = 0;
    cursorColumn_ = 0;
  } else if (layout_.narrow) {
    cursorRow_ = narrow_.cursorY;
    cursorColumn_ = narrow_.cursorX;
  } else {
    // The screen's cursor may be on the row left out of a 24-row terminal; clamping puts it on the
    // nearest shown row.
    cursorRow_ = layout_.textTop + std::clamp(screen.Row(), layout_.firstRow, layout_.lastRow) - 1;
    cursorColumn_ = layout_.textLeft + std::clamp(screen.Column(), 1, screen.Columns()) - 1;
  }
  move(cursorRow_, cursorColumn_);
}

// Old kitty images are deleted first, or they would remain beneath the new one. The flag set at
// the end tells RemovePixels and Close that there is an image to take away.
void TerminalDisplay::EmitPixels() {
  pixelsPending_ = false;
  std::string out;
  if (picture_.Pixels() == PixelProtocol::Kitty) out += kKittyDeleteAll;
  AppendCursorMove(out, layout_.image.top, layout_.image.left);
  out += pixelSequence_;
  // Back to where ncurses believes the cursor is.
  AppendCursorMove(out, cursorRow_, cursorColumn_);
  WriteAll(out);
  pixelsOnScreen_ = true;
}

}  // namespace yarn
