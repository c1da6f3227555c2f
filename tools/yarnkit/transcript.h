#pragma once
// Transcript tests: a list of commands, each with texts that its reply must
// hold and texts it must not, played through the real interpreter. A test is
// a file of its own or a `test` block inside a .yarn source. Replies are read
// as the transcript tape writes them: UTF-8, the PC's characters as Unicode.
//
//   # a comment                  columns 40      (80 unless given)
//   ordered                      the texts of a reply must come in the order written
//   smoke                        the test may check no text (it only plays the commands)
//   I'm in a hut.                before the first command: the opening
//   > take lamp                  a command, as typed
//   Taken.                       a text the reply holds (line breaks and runs of blanks are one blank)
//   =Score:   10                 a text the reply holds exactly, blanks and all, within one row
//   ~You have [0-9]+ points      a regular expression (ECMAScript) the reply matches, as the first form
//   !I can't                     a text the reply must not hold (also !=TEXT and !~REGEX)
//   \> literal                   a backslash keeps a leading > ! # = ~ or \ as text
//
// A test fails, naming the command and its line, when a command stops the
// interpreter with a fatal error, runs longer than the time bound, or the game
// ends before the test's last command; and when it checks no text at all,
// unless it says `smoke`.
#include <string>
#include <string_view>
#include <vector>

#include "platform/video_layout.h"

namespace yarnkit {

enum class TextForm {
  Words,    // line breaks and runs of blanks count as one blank
  Exact,    // blanks as written, within one row of the reply
  Pattern,  // a regular expression, on the reply read as for Words
};

struct TranscriptExpect {
  int line = 0;
  std::string text;
  bool absent = false;  // the reply must not hold it
  TextForm form = TextForm::Words;
};

// A line of the test that bless keeps as written: a comment, or a text bless
// does not write itself (an absent, exact or pattern text). It stood after
// the step's `after` first present Words texts.
struct KeptLine {
  size_t after = 0;
  std::string line;
};

struct TranscriptStep {
  int line = 0;         // of the command; 0 for the opening
  std::string command;  // empty for the opening
  std::vector<TranscriptExpect> expects;
  std::vector<KeptLine> keep;
  std::vector<std::string> words;  // the present Words texts, in order (bless's anchors)
};

struct Transcript {
  std::string file;
  std::string name;   // the file, or "file: test NAME" for a block
  std::string label;  // what --only names: the block's NAME, or the file's name without its folder
  int columns = yarn::kTextColumns;
  bool ordered = false;
  bool smoke = false;
  std::vector<std::string> header;    // directives and comments before anything else
  std::vector<TranscriptStep> steps;  // steps[0] is the opening
  // Where a block stands in its .yarn file (lines first..last), for bless.
  int firstLine = 0, lastLine = 0;
  bool block = false;
};

// Reads a transcript from `text`, whose first line is line `firstLine` of
// `file`; false with "file:line: message" in `error`.
bool ParseTranscript(std::string_view text, const std::string& file, int firstLine, Transcript& out,
                     std::string& error);
// The test blocks of a .yarn source, in source order.
bool TranscriptsInSource(std::string_view source, const std::string& file, std::vector<Transcript>& out,
                         std::string& error);

struct PlayLimits {
  double secondsPerCommand = 10;  // the opening, and each command's reply
};

struct PlayResult {
  std::vector<std::string> replies;  // [0] the opening, [i] the reply to command i
  std::string fatal;                 // a fatal error's message (or how the interpreter died)
  bool hung = false;                 // the last reply did not end within the time bound
  double secondsPerCommand = 0;      // the bound it had
  int status = 0;
  std::string problem;  // why the game could not be played at all
};

// Plays `commands` on the game in `gameDir` (a copy of it, so that saves and
// the printer echo leave it as it is), in a process of its own, so that a
// command that never ends is stopped at the time bound and one that crashes
// the interpreter is reported.
PlayResult PlayTranscript(const std::string& gameDir, int columns, const std::vector<std::string>& commands,
                          const PlayLimits& limits = {});

// What went wrong, one text per failure ("file:line: ...").
std::vector<std::string> CheckTranscript(const Transcript& t, const PlayResult& played);
// The transcript with the replies that were observed in place of its Words
// texts: each reply's rows joined where the screen wrapped them, the kept
// lines where they stood.
std::string BlessTranscript(const Transcript& t, const PlayResult& played);

struct TestRun {
  bool bless = false;  // write the observed replies into the tests instead of checking them
  std::string only;    // run (or bless) only the tests of this label
  PlayLimits limits;
};

// yarnkit test: runs the tests of `files` (transcripts, or .yarn sources with
// test blocks) on the game, prints each result and a summary; returns 0 when
// all pass, 1 when one fails, 2 with `usageError` when they cannot be run.
// The game is a directory, a database, or a .yarn source, compiled first
// (with the picture files beside it); a database that is not what a source
// among `files` compiles to is refused as out of date. With no files, a
// source game's own test blocks are run.
int RunTranscriptTests(const std::string& game, const std::vector<std::string>& files, const TestRun& run,
                       std::string& usageError);
// True for the first line of a test block in a .yarn source.
bool BeginsTestBlock(std::string_view line);

}  // namespace yarnkit
