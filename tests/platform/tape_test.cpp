// Tests of the plain front-end's tape: which rows are written, and when.
#include "platform/tape.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/screen.h"
#include "util/printable.h"

namespace yarn {
namespace {

// Counts flushes, so a test can see that a prompt went out before a read.
class FlushCountingBuffer : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

struct TapeRig {
  explicit TapeRig(int columns = 80) {
    screen.SetTape(&tape);
    screen.SetMode(columns);
  }
  void Text(int row, std::string_view text) {
    screen.MoveTo(row, 1);
    screen.Write(text);
  }
  std::string Finish() {
    screen.Finish();
    return buffer.str();
  }
  // What the tape has written so far, its buffer included.
  std::string Written() {
    tape.Flush();
    return buffer.str();
  }
  FlushCountingBuffer buffer;
  std::ostream out{&buffer};
  Tape tape{out};
  Screen screen;
};

TEST(Tape, RowsGoOutAsTheyScrollOffWithoutLeadingBlankRows) {
  TapeRig rig;
  rig.Text(2, "first");
  rig.Text(4, "second  ");
  rig.screen.MoveTo(24, 1);
  for (int i = 0; i < 4; ++i) rig.screen.NewLine();
  EXPECT_EQ(rig.Written(), "first\n\nsecond\n");
  EXPECT_EQ(rig.Finish(), "first\n\nsecond\n");
}

TEST(Tape, AnEraseWritesUpToTheLastTextAndStartsAFreshScreenful) {
  TapeRig rig;
  rig.Text(3, "x");
  rig.Text(5, "y");
  rig.screen.Clear();
  EXPECT_EQ(rig.Written(), "x\n\ny\n");
  rig.Text(2, "z");
  rig.Text(21, "window");
  rig.Text(23, "text");
  rig.screen.EraseRows(21, 24);
  // Row 2 is above the erased rows and stays for later.
  EXPECT_EQ(rig.Written(), "x\n\ny\nwindow\n\ntext\n");
  EXPECT_EQ(rig.Finish(), "x\n\ny\nwindow\n\ntext\nz\n");
}

TEST(Tape, ALineReadShowsThePromptWithItsBlanksAndTheEcho) {
  TapeRig rig;
  rig.Text(2, "text");
  rig.Text(3, "Prompt? ");
  EchoTypedLine(rig.screen, "yes");
  EXPECT_EQ(rig.Written(), "text\nPrompt? yes\n");
  EXPECT_GT(rig.buffer.flushes, 0);
  // Later changes to a written row are not shown; blank rows after text are.
  rig.Text(3, "CHANGED");
  rig.Text(5, "later");
  EXPECT_EQ(rig.Finish(), "text\nPrompt? yes\n\nlater\n");
}

TEST(Tape, ThePromptIsFlushedBeforeTheLineIsTyped) {
  TapeRig rig;
  rig.Text(1, "Name? ");
  rig.buffer.flushes = 0;
  rig.screen.BeginLineInput();
  EXPECT_EQ(rig.buffer.str(), "Name? ");
  EXPECT_EQ(rig.buffer.flushes, 1);
  // Input ended before Enter: the program end still closes the line.
  EXPECT_EQ(rig.Finish(), "Name? \n");
}

// The text goes out in blocks: nothing after a line's echo reaches the stream
// until the next read begins, and each read flushes once.
TEST(Tape, TextReachesTheStreamOnceALineAtTheRead) {
  TapeRig rig;
  for (int turn = 0; turn < 3; ++turn) {
    const std::string before = rig.buffer.str();
    rig.screen.Write("Reply.");
    rig.screen.NewLine();
    rig.screen.NewLine();
    rig.screen.Write("> ");
    EXPECT_EQ(rig.buffer.str(), before);
    rig.buffer.flushes = 0;
    EchoTypedLine(rig.screen, "look");
    EXPECT_EQ(rig.buffer.flushes, 1);
    EXPECT_TRUE(rig.buffer.str().ends_with("Reply.\n\n> look\n")) << rig.buffer.str();
  }
  EXPECT_EQ(rig.Finish(), "Reply.\n\n> look\nReply.\n\n> look\nReply.\n\n> look\n");
}

TEST(Tape, RowsTheEchoWrapsOntoCountAsWritten) {
  for (int startRow : {5, 24}) {
    SCOPED_TRACE(startRow);
    TapeRig rig(40);
    rig.Text(startRow, "> ");
    const std::string typed(45, 'k');  // wraps after 38 characters
    EchoTypedLine(rig.screen, typed);
    EXPECT_EQ(rig.screen.Row(), startRow == 24 ? 24 : startRow + 2);
    rig.screen.Write("next");
    EXPECT_EQ(rig.Finish(), "> " + typed + "\nnext\n");
  }
}

// Played at a terminal that echoes, the line typed and its line end are the
// terminal's: the tape writes the prompt and then only what follows, also
// where the echo wrapped onto the next row. A line not typed there (the
// columns answer given on the command line) is still written.
TEST(Tape, ALineTheTerminalEchoesIsNotWrittenTwice) {
  TapeRig rig(40);
  rig.Text(5, "> ");
  rig.tape.SetTerminalEchoes(true);
  EchoTypedLine(rig.screen, std::string(45, 'k'));
  rig.tape.SetTerminalEchoes(false);
  rig.screen.Write("Reply.");
  rig.screen.NewLine();
  rig.screen.Write("? ");
  EchoTypedLine(rig.screen, "80");
  EXPECT_EQ(rig.Finish(), "> Reply.\n? 80\n");
}

TEST(Tape, AnEmptyAnswerStillEndsItsLine) {
  TapeRig rig;
  rig.screen.MoveTo(24, 1);
  EchoTypedLine(rig.screen, "");
  EchoTypedLine(rig.screen, "");
  rig.screen.Write("x");
  EXPECT_EQ(rig.Finish(), "\n\nx\n");
}

// A row is looked at eight cells at a time for control characters: each
// one at any place of a row (and the printable bytes next to them in value)
// is written as it should be.
// Rows are copied a window of sixteen cells at a time, the last window
// overlapping the one before (shorter rows as two words of eight, or cell by
// cell): a control character at any place of rows of these lengths.
TEST(Tape, EveryControlCharacterOfARowIsWrittenAsAQuestionMark) {
  const std::string kBytes = std::string("\x01\x1f\x20\x7e\x7f\x80\x9f\xa0\xff", 9);
  for (size_t length :
       {size_t{7}, size_t{8}, size_t{15}, size_t{16}, size_t{17}, size_t{19}, size_t{33}, size_t{80}}) {
    for (char c : kBytes) {
      const bool control = IsTerminalControl(c);
      for (size_t at = 0; at < length; ++at) {
        TapeRig rig;
        std::string row(length, 'a');
        row[at] = c;
        rig.Text(1, row);
        std::string want = row;
        if (control) want[at] = '?';
        if (want.back() == ' ') want.pop_back();
        EXPECT_EQ(rig.Finish(), want + "\n")
            << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << " at " << at << " of " << length;
      }
    }
  }
}

TEST(Tape, TheTranscriptIsUtf8WithTheTypedLinesAndNoControlBytes) {
  std::ostringstream out;
  Tape transcript(out, TapeKind::Transcript);
  Screen screen;
  screen.SetTranscript(&transcript);
  screen.SetMode(80);
  // An accented letter of the PC, a box-drawing line and an escape sequence.
  screen.Write("Caf\x82 \xc4\xc4 \x1b[31mred");
  screen.NewLine();
  screen.Write("YOU, I WANT YOU TO ");
  // The line editor's redraws are not the line typed.
  transcript.BeginTypedLine(screen);
  screen.BeginLineInput();
  screen.Write("lokk");
  screen.MoveTo(screen.Row(), 20);
  screen.Write("look");
  screen.NewLine();
  screen.EndLineInput();
  transcript.EndTypedLine(screen, "look", true);
  screen.Write("Done.");
  screen.Finish();
  EXPECT_EQ(out.str(), "Caf\u00e9 \u2500\u2500 ?[31mred\nYOU, I WANT YOU TO look\nDone.\n");
}

}  // namespace
}  // namespace yarn
