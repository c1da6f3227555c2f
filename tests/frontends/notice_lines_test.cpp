// Breaking notices into the lines of a front-end's bottom rows.
#include "frontends/notice_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yarn {
namespace {

// Runs WrapNotice into a fixed NoticeLines buffer and copies out only the first n lines, n being
// the count it returns, so the test can compare whole results and unused entries never matter.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
  NoticeLines lines;
  const size_t n = WrapNotice(text, width, lines);
  return std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n));
}

TEST(NoticeLines, BreaksAtBlanksCutsLongWordsAndKeepsThreeLines) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(Wrapped("Quit without saving? (Y/N)", 40), Lines{"Quit without saving? (Y/N)"});
  EXPECT_EQ(Wrapped("cannot save SAVEGA.DAT: Permission denied", 20),
            (Lines{"cannot save", "SAVEGA.DAT:", "Permission denied"}));
  // With no blank to break at, the 38 characters are cut at the full width: 16, 16 and 6.
  EXPECT_EQ(Wrapped("/a/very/long/directory/name/SAVEGA.DAT", 16),
            (Lines{"/a/very/long/dir", "ectory/name/SAVE", "GA.DAT"}));
  // "three" fills the width of 5 exactly; the words after it are dropped.
  EXPECT_EQ(Wrapped("one two three four five six", 5), (Lines{"one", "two", "three"}));
  EXPECT_EQ(Wrapped("   ", 10), Lines{});
  EXPECT_EQ(Wrapped("text", 0), Lines{});
}

}  // namespace
}  // namespace yarn
