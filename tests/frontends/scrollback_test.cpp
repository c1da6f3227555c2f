// The scrollback ring fed by the emulated screen, and the reading view's moves.
#include "frontends/scrollback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"

namespace yarn {
namespace {

struct Rig {
  explicit Rig(int columns) {
    screen.SetMode(columns);
    screen.SetHistory(&scrollback);
  }
  void Line(const std::string& text) {
    screen.Write(text);
    screen.NewLine();
  }
  std::vector<std::string> All() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < scrollback.Lines(screen); ++i) lines.emplace_back(scrollback.Line(screen, i));
    return lines;
  }
  Screen screen;
  Scrollback scrollback;
};

// Rows that scroll off the top, rows the pager erases and a whole-screen clear
// all come back in order, followed by the text still on the screen; blank
// rows are kept once between texts but not at the start or in runs.
TEST(Scrollback, KeepsWhatLeftTheScreenInOrder) {
  Rig rig(80);
  for (int i = 1; i <= 26; ++i) rig.Line(i == 3 || i == 4 ? "" : "line " + std::to_string(i));
  ASSERT_EQ(rig.scrollback.Kept(), 3u);
  EXPECT_EQ(rig.All().front(), "line 1");
  EXPECT_EQ(rig.All()[2], "");
  EXPECT_EQ(rig.All()[3], "line 5");  // the second blank row is one of a run
  rig.screen.Clear();
  rig.screen.MoveTo(21, 1);
  rig.screen.Write("after the clear");
  const std::vector<std::string> all = rig.All();
  EXPECT_EQ(all.size(), 26u);  // 24 lines of text, one blank, the new text
  EXPECT_EQ(all[all.size() - 2], "line 26");
  EXPECT_EQ(all.back(), "after the clear");

  // The 40-column text window: the pager's erase keeps rows 21 to 24.
  Rig window(40);
  window.screen.MoveTo(21, 1);
  for (const char* text : {"You are in a cave.", "Exits: north.", "A lamp is here."}) window.Line(text);
  window.screen.Write("YOU, I WANT YOU TO");
  window.screen.EraseRows(21, 24);
  window.screen.MoveTo(21, 1);
  window.screen.Write("Taken.");
  EXPECT_EQ(window.All(), (std::vector<std::string>{"You are in a cave.", "Exits: north.", "A lamp is here.",
                                                    "YOU, I WANT YOU TO", "Taken."}));
}

// Lines longer than the view take more than one of its rows.
TEST(Scrollback, BreaksLongLinesIntoRowsOfTheView) {
  Rig rig(80);
  rig.Line(std::string(70, 'a') + "bc");
  rig.Line("short");
  rig.screen.SetMode(40);  // everything so far is kept, at its 80 columns
  rig.screen.MoveTo(21, 1);
  rig.screen.Write("now");
  EXPECT_EQ(rig.scrollback.Rows(rig.screen, 80), 3u);
  ASSERT_EQ(rig.scrollback.Rows(rig.screen, 40), 4u);
  EXPECT_EQ(rig.scrollback.Row(rig.screen, 40, 0), std::string(40, 'a'));
  EXPECT_EQ(rig.scrollback.Row(rig.screen, 40, 1), std::string(30, 'a') + "bc");
  EXPECT_EQ(rig.scrollback.Row(rig.screen, 40, 2), "short");
  EXPECT_EQ(rig.scrollback.Row(rig.screen, 40, 3), "now");
  EXPECT_EQ(rig.scrollback.Row(rig.screen, 40, 4), "");
}

TEST(Scrollback, DropsTheOldestWhenFull) {
  Scrollback scrollback;
  Screen screen;
  for (size_t i = 0; i < Scrollback::kCapacity + 5; ++i) scrollback.Add("line " + std::to_string(i));
  EXPECT_EQ(scrollback.Kept(), Scrollback::kCapacity);
  EXPECT_EQ(scrollback.Line(screen, 0), "line 5");
  EXPECT_EQ(scrollback.Line(screen, Scrollback::kCapacity - 1),
            "line " + std::to_string(Scrollback::kCapacity + 4));
}

// Paging up starts from the newest lines, stops at the oldest; paging down
// past the newest goes back to the game's screen.
TEST(Scrollback, ReaderPagesWithinWhatIsKept) {
  Rig rig(80);
  for (int i = 1; i <= 40; ++i) rig.Line("line " + std::to_string(i));  // 17 kept, 23 on the screen
  const size_t total = rig.scrollback.Rows(rig.screen, 80);
  ASSERT_EQ(total, 40u);
  const size_t onScreen = rig.scrollback.ScreenRows(rig.screen, 80);
  ASSERT_EQ(onScreen, 23u);
  ScrollbackReader reader;
  const int height = 23;
  EXPECT_FALSE(reader.Scroll(total, 3, height, onScreen)) << "down while not reading";
  EXPECT_TRUE(reader.Scroll(total, -ScrollbackReader::Page(height), height, onScreen));
  EXPECT_TRUE(reader.Reading());
  EXPECT_EQ(reader.Top(), 0u);  // 40 - 23 - 22, as far up as there is
  EXPECT_FALSE(reader.Scroll(total, -1, height, onScreen));
  EXPECT_TRUE(reader.Scroll(total, 3, height, onScreen));
  EXPECT_EQ(reader.Top(), 3u);
  EXPECT_TRUE(reader.Scroll(total, 14, height, onScreen));
  EXPECT_EQ(reader.Top(), 17u);  // the newest line is at the bottom: still reading
  EXPECT_TRUE(reader.Reading());
  EXPECT_TRUE(reader.Scroll(total, 1, height, onScreen));
  EXPECT_FALSE(reader.Reading());

  // With less than a view of text the reader still opens (in the graphics
  // mode it shows the text without the picture), at the top.
  Rig small(40);
  small.screen.MoveTo(21, 1);
  small.Line("Hello.");
  ScrollbackReader shortReader;
  EXPECT_TRUE(shortReader.Scroll(small.scrollback.Rows(small.screen, 40), -3, height,
                                 small.scrollback.ScreenRows(small.screen, 40)));
  EXPECT_EQ(shortReader.Top(), 0u);
}

// In 40 columns the game's screen shows only the text window: the first page
// up ends with what has just left it (and the window's first row), and does
// not skip it; the next pages go back a page at a time.
TEST(Scrollback, FirstPageUpShowsWhatJustLeftTheTextWindow) {
  Rig rig(40);
  for (int i = 1; i <= 40; ++i) {
    rig.screen.MoveTo(21, 1);
    rig.Line("reply " + std::to_string(i));
    rig.screen.Write("YOU, I WANT YOU TO");
    rig.screen.EraseRows(21, 24);
  }
  rig.screen.MoveTo(21, 1);
  for (const char* text : {"A cave.", "Exits: north.", "YOU, I WANT YOU TO"}) rig.Line(text);
  const size_t total = rig.scrollback.Rows(rig.screen, 40);
  const size_t onScreen = rig.scrollback.ScreenRows(rig.screen, 40);
  ASSERT_EQ(total, 83u);
  ASSERT_EQ(onScreen, 3u);
  ScrollbackReader reader;
  const int height = 23;
  ASSERT_TRUE(reader.Scroll(total, -ScrollbackReader::Page(height), height, onScreen));
  EXPECT_EQ(reader.Top(), total - onScreen + 1 - static_cast<size_t>(height));
  EXPECT_EQ(rig.scrollback.Row(rig.screen, 40, reader.Top() + height - 1), "A cave.");
  EXPECT_EQ(rig.scrollback.Row(rig.screen, 40, reader.Top() + height - 2), "YOU, I WANT YOU TO");
  EXPECT_EQ(rig.scrollback.Row(rig.screen, 40, reader.Top() + height - 3), "reply 40");
  const size_t first = reader.Top();
  ASSERT_TRUE(reader.Scroll(total, -ScrollbackReader::Page(height), height, onScreen));
  EXPECT_EQ(reader.Top(), first - static_cast<size_t>(ScrollbackReader::Page(height)));
}

}  // namespace
}  // namespace yarn
