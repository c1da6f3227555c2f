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
  for (int i = 1; i <= 40; ++i) rig.Line("line " + std::to_string(i));  // 16 kept, 24 on the screen
  const size_t total = rig.scrollback.Rows(rig.screen, 80);
  ASSERT_EQ(total, 40u);
  ScrollbackReader reader;
  const int height = 23;
  EXPECT_FALSE(reader.Scroll(total, 3, height)) << "down while not reading";
  EXPECT_TRUE(reader.Scroll(total, -ScrollbackReader::Page(height), height));
  EXPECT_TRUE(reader.Reading());
  EXPECT_EQ(reader.Top(), 0u);  // 40 - 23 - 22, as far up as there is
  EXPECT_FALSE(reader.Scroll(total, -1, height));
  EXPECT_TRUE(reader.Scroll(total, 3, height));
  EXPECT_EQ(reader.Top(), 3u);
  EXPECT_TRUE(reader.Scroll(total, 14, height));
  EXPECT_EQ(reader.Top(), 17u);  // the newest line is at the bottom: still reading
  EXPECT_TRUE(reader.Reading());
  EXPECT_TRUE(reader.Scroll(total, 1, height));
  EXPECT_FALSE(reader.Reading());

  // With less than a view of text the reader still opens (in the graphics
  // mode it shows the text without the picture), at the top.
  Rig small(40);
  small.screen.MoveTo(21, 1);
  small.Line("Hello.");
  ScrollbackReader shortReader;
  EXPECT_TRUE(shortReader.Scroll(small.scrollback.Rows(small.screen, 40), -3, height));
  EXPECT_EQ(shortReader.Top(), 0u);
}

}  // namespace
}  // namespace yarn
