// Tests of the start-up dialogue and the settings it leaves.
#include "play/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/transfer.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"
#include "text/output.h"

namespace yarn {
namespace {

using test::Count;

// Runs the dialogue on `answers`; a question the script did not expect ends
// the input and so the program, which the test reports.
std::string RunStartUp(test::Rig& rig, bool developmentMode, std::vector<std::string> answers) {
  // The file's presence alone turns development mode on; its content is empty here.
  if (developmentMode) rig.files.files["YARNSPIN.DEV"] = "";
  rig.keyboard.lines.assign(answers.begin(), answers.end());
  // When the scripted lines run out, the next read throws a Transfer. It is caught here so that
  // the test fails with a message and still gets the tape.
  try {
    StartUp(*rig);
  } catch (const Transfer&) {
    ADD_FAILURE() << "the dialogue asked more than was scripted";
  }
  // The opposite mistake: a dialogue that asks too little leaves answers unread. Together the two
  // checks fix the number of questions exactly.
  EXPECT_TRUE(rig.keyboard.lines.empty()) << "answers left over";
  return rig.Finish();
}

TEST(StartUpTest, TheColumnsQuestionLooksAsInTheFirstStepsTranscript) {
  std::ifstream file(std::string(YARN_SOURCE_DIR) + "/tests/games/first-steps/expected.txt");
  std::string expected;
  // Collects the transcript up to and including the columns question with its answer. The size
  // limit stops the loop soon if that line is missing, instead of gathering the whole game.
  for (std::string line; expected.size() < 1000 && std::getline(file, line);) {
    expected += line + "\n";
    if (line.starts_with("How many columns")) break;
  }
  test::Rig rig;
  const std::string tape = RunStartUp(rig, false, {"80"});
  ASSERT_NE(tape.find("YARNSPIN version:"), std::string::npos) << tape;
  // Whatever the tape shows before the version line is skipped. The comparison then runs to the
  // end of the tape, so nothing may follow the answer either.
  EXPECT_EQ(tape.substr(tape.find("YARNSPIN version:")), expected);
}

TEST(StartUpTest, TheAnswersSetTheRunSettings) {
  struct Case {
    const char* name;
    bool development;
    std::vector<std::string> answers;
    int columns;
    int debug;
    int adventure;
    const char* pictures;
    const char* database;
    size_t explanations;  // times the two explanation lines were shown
  };
  // An answer of -1 gives 80 columns with debug level 4, with or without development mode. Numbers
  // such as 41 and 0 bring the explanation again, so two of them before the 80 make three
  // showings. Development mode adds the adventure number, and in 40 columns also the two
  // directories, whose outer blanks are dropped. Where no number is asked for, the adventure stays
  // 99.
  const Case cases[] = {
      {"plain 80", false, {"80"}, 80, 0, 99, "", "", 1},
      {"plain 40", false, {"40"}, 40, 0, 99, "", "", 1},
      {"debug without the hint", false, {"-1"}, 80, 4, 99, "", "", 1},
      {"41 asks again", false, {"41", "0", "80"}, 80, 0, 99, "", "", 3},
      {"development 80", true, {"80", "7"}, 80, 0, 7, "", "", 1},
      {"development debug", true, {"-1", "1"}, 80, 4, 1, "", "", 1},
      {"development 40", true, {"40", "52", "  \\PAK  ", "\\DB"}, 40, 0, 52, "\\PAK", "\\DB", 1},
  };
  for (const Case& c : cases) {
    test::Rig rig;
    const std::string tape = RunStartUp(rig, c.development, c.answers);
    const Settings& s = rig->settings;
    EXPECT_EQ(s.DevelopmentMode, c.development) << c.name;
    EXPECT_EQ(s.ScreenColumns, c.columns) << c.name;
    EXPECT_EQ(rig.screen.Columns(), c.columns) << c.name;
    EXPECT_EQ(s.GraphicsMode, c.columns == 40) << c.name;
    EXPECT_EQ(s.DebugLevel, c.debug) << c.name;
    EXPECT_EQ(s.AdventureNumber, c.adventure) << c.name;
    EXPECT_EQ(s.PictureDirectory, c.pictures) << c.name;
    EXPECT_EQ(s.DatabaseDirectory, c.database) << c.name;
    EXPECT_EQ(Count(tape, " I) If using a monochrome monitor or no pictures are desired reply 80."),
              c.explanations)
        << c.name;
    EXPECT_EQ(Count(tape, "II) If using a color monitor and pictures are desired reply 40."), c.explanations)
        << c.name;
    // The hint about -1 belongs to the explanation and is repeated with it, but just in
    // development mode.
    EXPECT_EQ(Count(tape, "Debug to skip opening commands reply -1"), c.development ? c.explanations : 0)
        << c.name;
    EXPECT_EQ(Count(tape, "Memory/string free "), c.development ? 1u : 0u) << c.name;
    EXPECT_EQ(Count(tape, "Adventure number ("), c.development ? 1u : 0u) << c.name;
    // In 40 columns the directory questions wrap, so only their starts are looked for.
    EXPECT_EQ(Count(tape, "What directory for pictures (i.e."), *c.pictures ? 1u : 0u) << c.name;
    EXPECT_EQ(Count(tape, "What directory for database(i.e"), *c.pictures ? 1u : 0u) << c.name;
  }
}

TEST(StartUpTest, AMalformedAnswerIsAskedAgain) {
  test::Rig rig;
  // Unlike the number 41, which brings the explanation back, text that is no number gets the redo
  // message and the bare question.
  const std::string tape = RunStartUp(rig, false, {"eighty", "80"});
  EXPECT_EQ(Count(tape, "How many columns(40/80)? "), 2u) << tape;
  EXPECT_EQ(Count(tape, "?Redo from start"), 1u) << tape;
  // The explanation is not repeated for a refused answer.
  EXPECT_EQ(Count(tape, "II) If using"), 1u) << tape;
  EXPECT_EQ(rig->settings.ScreenColumns, 80);
}

TEST(StartUpTest, GraphicsModePreparesTheTitlePicture) {
  test::Rig rig;
  RunStartUp(rig, true, {"40", "1", "\\PAK", "\\DB"});
  EXPECT_TRUE(rig.screen.Graphics());
  EXPECT_EQ(rig.screen.Background(), 0);
  EXPECT_EQ(rig.screen.Palette(), 1);
  EXPECT_EQ(rig->Flag(FLAG_PICTURES_ON), kTrue);
  EXPECT_EQ(rig->Flag(FLAG_DARK), kFalse);
  // The database directory was answered too, but start-up enters just the picture directory, which
  // the title picture needs.
  EXPECT_EQ(rig.files.directories, std::vector<std::string>{"\\PAK"});
  EXPECT_EQ(rig->pictures.PictureName.substr(0, 4), "S000");

  // The questions asked after the columns do not stay on the screen: the
  // text window's first line follows the last answer on the tape.
  for (int row = 1; row < kWindowTop; ++row) EXPECT_EQ(rig.screen.RowText(row), std::string(40, ' ')) << row;
  EXPECT_EQ(rig.screen.Row(), kWindowTop);
  EXPECT_EQ(rig.screen.Column(), 1);
  // Stands in for the loader's first line, to show where text written after start-up lands on the
  // tape: directly below the last answer, with no blank rows between.
  rig.screen.Write("Database version: 2.1 now loading!");
  const std::string tape = rig.Finish();
  EXPECT_NE(tape.find("\\DB\nDatabase version: 2.1 now loading!\n"), std::string::npos) << tape;

  // Text mode changes no directory and shows no picture.
  test::Rig text;
  RunStartUp(text, true, {"80", "1"});
  EXPECT_TRUE(text.files.directories.empty());
  EXPECT_EQ(text->Flag(FLAG_PICTURES_ON), kFalse);
  EXPECT_TRUE(text->pictures.PictureName.empty());
}

TEST(StartUpTest, TheTitlePictureWaitsForAKeyOrTwoSeconds) {
  test::Rig pictures;
  RunStartUp(pictures, false, {"40"});
  // The keyboard records each timed wait in milliseconds. Comparing the whole list proves that
  // there was exactly one, even without a picture directory.
  EXPECT_EQ(pictures.keyboard.timedWaits, std::vector<int>{2000});
  test::Rig text;
  RunStartUp(text, false, {"80"});
  EXPECT_TRUE(text.keyboard.timedWaits.empty());
}

// Runs the dialogue twice for each answer, once typed and once preset in the options, and expects
// the same tape and settings from both.
TEST(StartUpTest, AColumnsAnswerGivenBeforehandLooksTypedAndIsTaken) {
  for (const int columns : {40, 80, -1}) {
    SCOPED_TRACE(columns);
    test::Rig typed;
    const std::string typedTape = RunStartUp(typed, false, {std::to_string(columns)});
    RunOptions options;
    options.Columns = static_cast<int16_t>(columns);
    test::Rig given(80, options);
    // No lines are scripted, so if the preset answer were ignored, the columns question would run
    // out of input and fail the test.
    const std::string givenTape = RunStartUp(given, false, {});
    EXPECT_EQ(givenTape, typedTape);
    EXPECT_EQ(given->settings.ScreenColumns, typed->settings.ScreenColumns);
    EXPECT_EQ(given->settings.DebugLevel, typed->settings.DebugLevel);
  }
}

}  // namespace
}  // namespace yarn
