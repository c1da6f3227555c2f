#pragma once
// What the game has shown, kept so that the player can read it again: every
// row of text that left the emulated screen (scrolled off the top, cleared, or
// paged out of the four-row text window), oldest first, in a fixed ring whose
// oldest lines go when it is full; after them the text still on the screen.
//
// Front-end-independent: a front-end registers it with the screen, keeps a
// ScrollbackReader for its view, and draws the lines its own way.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace yarn {

class Scrollback : public ScreenHistory {
 public:
  static constexpr size_t kCapacity = 4000;

  void RowsLeaving(const Screen& screen, int first, int last) override;
  // Keeps one row's text (trailing blanks are dropped). A blank row is not kept
  // at the very start or right after another blank one.
  void Add(std::string_view row);

  size_t Kept() const { return count_; }
  // All lines: the kept ones, then the screen's rows from the first to the
  // last that holds text.
  size_t Lines(const Screen& screen) const;
  // Line `index` of Lines(); its text without trailing blanks.
  std::string_view Line(const Screen& screen, size_t index) const;
  // The same lines as rows of a view `width` characters wide: a longer line
  // takes as many rows as it needs (the 80-column lines before a change to
  // 40 columns, or a terminal narrower than the screen).
  size_t Rows(const Screen& screen, size_t width) const;
  // How many of the last of those rows are the screen's own, still in view
  // while the game's screen is shown.
  size_t ScreenRows(const Screen& screen, size_t width) const;
  std::string_view Row(const Screen& screen, size_t width, size_t index) const;

 private:
  std::string_view KeptLine(size_t index) const;
  // The rows of the lines from `firstLine` on.
  size_t RowsFrom(const Screen& screen, size_t width, size_t firstLine) const;

  std::array<std::array<char, kTextColumns>, kCapacity> text_{};
  std::array<uint8_t, kCapacity> length_{};
  size_t first_ = 0;  // slot of the oldest line
  size_t count_ = 0;
};

// Where a reading view of the scrollback is: off (the game's screen is shown
// as it is) or showing `height` of its rows from Top() on. Paging down past
// the newest row goes back to the game's screen.
// The line a reading view shows at its foot.
inline constexpr std::string_view kReadingBar = "PgUp/PgDn: read back. Other keys: return";

class ScrollbackReader {
 public:
  bool Reading() const { return reading_; }
  size_t Top() const { return top_; }
  // Moves the view by `lines` (negative: towards older text) through `total`
  // rows for a view of `height` rows. The last `onScreen` rows are the ones
  // the game's screen shows: paging up from it goes no further than to show
  // the rows just above them (with their first as the one row kept in view),
  // so that in the four-row text window the first page is what has just left
  // it. False when there was nowhere to go.
  bool Scroll(size_t total, int lines, int height, size_t onScreen);
  // A page for a view of `height` rows: all but one line of it.
  static int Page(int height) { return height > 2 ? height - 1 : 1; }
  void Stop() { reading_ = false; }

 private:
  bool reading_ = false;
  size_t top_ = 0;
};

}  // namespace yarn
