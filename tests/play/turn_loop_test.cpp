// Tests of the turn loop: the opening pass, the prompt, empty lines, the
// passes of each command of a line, and paging before the prompt.
#include "play/turn_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/transfer.h"
#include "engine/opcode_table.h"
#include "support/entry_builder.h"
#include "support/scripted_platform.h"

namespace yarn {
namespace {

using test::Entry;

// A game whose opening automatic entry prints "Hello." every turn.
struct TurnRig : test::Rig {
  explicit TurnRig(int columns = 80) : test::Rig(columns) {
    World& w = in->world;
    w.db.header.MaxMessage = 10;
    w.db.Messages[0] = "YOU";
    w.db.Messages[1] = "Hello.";
    w.db.Messages[2] = "Looked.";
    w.db.Messages[3] = "MAX";
    w.db.header.MaxVerb = 5;
    w.db.header.MaxNoun = 1;
    w.db.VerbWords[0] = ",,";
    w.db.VerbWords[5] = ",LOOK,";
    w.db.NounWords[0] = ",,";
    w.db.NounWords[1] = ",LAMP,";
    if (columns == 40) in->Flag(FLAG_PICTURES_ON) = kTrue;
    test::SetActionTable(w, {Entry(0, 100).Act(1), Entry(5, 0).Act(2)});
  }
  // Plays from BeginPlay until the typed lines run out.
  std::string Play(std::vector<std::string> lines) {
    keyboard.lines.assign(lines.begin(), lines.end());
    try {
      BeginPlay(*in);
    } catch (const Transfer& t) {
      EXPECT_EQ(t.kind, Transfer::Kind::EndProgram) << t.message;
    }
    return Finish();
  }
};

TEST(TurnLoop, OpeningPassThenThePromptWithTheAddressee) {
  TurnRig rig;
  EXPECT_EQ(rig.Play({}), "Hello.\nYOU, I WANT YOU TO\n");
  EXPECT_EQ(rig->screen.Row(), 22);

  TurnRig later;
  later->world.state.AddresseeCode = 3;
  later->settings.DebugLevel = 4;  // skips the opening pass
  EXPECT_EQ(later.Play({}), "MAX, I WANT YOU TO\n");
  EXPECT_EQ(later->settings.DebugLevel, 2);
}

TEST(TurnLoop, AnEmptyLineRunsNoScanAndIsEchoedToThePrinter) {
  TurnRig rig;
  rig->PrinterEcho = true;
  EXPECT_EQ(rig.Play({"", ""}), "Hello.\nYOU, I WANT YOU TO \n\nYOU, I WANT YOU TO \n\nYOU, I WANT YOU TO\n");
  EXPECT_EQ(rig.printer.text, "Hello. \nYOU, I WANT YOU TO  \nYOU, I WANT YOU TO  \nYOU, I WANT YOU TO ");
}

TEST(TurnLoop, EachCommandOfALineRunsBothPassesAndARejectionRunsNone) {
  TurnRig rig;
  std::string tape = rig.Play({"look lamp", "look look", "xyzzy look"});
  EXPECT_EQ(tape,
            "Hello.\n"
            "YOU, I WANT YOU TO look lamp\n"
            "\n"
            "Looked. Hello.\n"
            "YOU, I WANT YOU TO look look\n"
            "\n"
            "Looked. Hello.\n"
            "Looked. Hello.\n"
            "YOU, I WANT YOU TO xyzzy look\n"
            "\n"
            "I Don't know how to XYZZY something!\n"
            "Try again please.\n"
            "The rest of your input was ignored.\n"
            "\n"
            "YOU, I WANT YOU TO\n")
      << tape;
  // The command copied into variables 48 to 53 before its pass.
  EXPECT_EQ(rig->Var(VAR_CMD_VERB), 5);
  EXPECT_EQ(rig->Var(VAR_CMD_NOUN), 0);
}

TEST(TurnLoop, PictureModePagesTheWindowBeforeThePrompt) {
  TurnRig rig(40);
  rig.Play({""});
  // Once after "Hello.", once after the empty line's prompt; none with the
  // window already clear.
  EXPECT_EQ(rig.keyboard.keysWaited, 2);
  EXPECT_EQ(rig.sound.beeps, 2);

  TurnRig quiet(40);
  quiet->settings.DebugLevel = 4;
  quiet.Play({});
  EXPECT_EQ(quiet.keyboard.keysWaited, 0);
  EXPECT_EQ(quiet->screen.Row(), 21);
}

}  // namespace
}  // namespace yarn
