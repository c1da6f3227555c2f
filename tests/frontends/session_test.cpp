// A run's session: the keyboard chain records and transcribes the lines typed
// (those before the game started too, once it has), and its end writes and
// closes everything and takes the transcript off the screen, so that what the
// end still writes on the screen (the front-end closing, the dumps) reaches
// no tape that is gone.
#include "frontends/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "support/temp_directory.h"

namespace yarn {
namespace {

class SessionTest : public test::TemporaryDirectoryTest {};

TEST_F(SessionTest, KeepsTheLinesFromBeforeTheStartAndClosesEverythingAtTheEnd) {
  test::Rig rig;
  rig.keyboard.lines = {"80", "look"};
  std::vector<std::string> warnings;
  {
    Session session(
        rig.screen, rig.keyboard,
        {(root / "LPT1.TXT").string(), (root / "record.txt").string(), (root / "transcript.txt").string()},
        [&warnings](const std::string& line) { warnings.push_back(line); });
    session.Attach(*rig);
    std::string line;
    ASSERT_TRUE(session.keyboard().ReadLine(rig.screen, line));
    // Nothing is opened (nor an old file emptied) before the game starts.
    EXPECT_FALSE(std::filesystem::exists(root / "record.txt"));
    EXPECT_FALSE(std::filesystem::exists(root / "transcript.txt"));
    rig->DatabaseName = "YRN01A.DAT";
    ASSERT_TRUE(session.keyboard().ReadLine(rig.screen, line));
    rig.screen.Write("The hall.");
    session.printer().Write("ECHO");
    session.printer().NewLine();
    rig.screen.Finish();  // as the run does at its end
  }
  // The end of the run writes on the screen once more.
  rig.screen.Write("After the end.");
  rig.screen.Finish();

  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(test::ReadWholeFile(root / "record.txt"), "80\nlook\n");
  const std::string transcript = test::ReadWholeFile(root / "transcript.txt");
  EXPECT_NE(transcript.find("look"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("The hall."), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("After the end."), std::string::npos) << transcript;
  EXPECT_NE(test::ReadWholeFile(root / "LPT1.TXT").find("ECHO"), std::string::npos);
}

TEST_F(SessionTest, ANoticeGoesWhereTheFrontEndShowsItElseItIsAWarning) {
  test::Rig rig;
  std::vector<std::string> warnings;
  std::vector<std::string> shown;
  bool hasPlace = true;
  Session session(
      rig.screen, rig.keyboard, {(root / "LPT1.TXT").string(), {}, {}},
      [&warnings](const std::string& line) { warnings.push_back(line); },
      [&](std::string_view text) {
        if (hasPlace) shown.emplace_back(text);
        return hasPlace;
      });
  EXPECT_EQ(&session.keyboard(), &rig.keyboard);
  session.notices().Notice("the game was not saved");
  hasPlace = false;
  session.notices().Notice("still not saved");
  EXPECT_EQ(shown, std::vector<std::string>{"the game was not saved"});
  EXPECT_EQ(warnings, std::vector<std::string>{"still not saved"});
}

}  // namespace
}  // namespace yarn
