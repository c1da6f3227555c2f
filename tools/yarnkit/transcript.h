#pragma once
// Transcript tests: a list of commands, each with texts that its reply must
// hold and texts it must not, played through the real interpreter on the
// plain screen tape. A test is a file of its own or a `test` block inside a
// .yarn source.
//
//   # a comment                  columns 40      (80 unless given)
//   ordered                      the texts of a reply must come in the order written
//   I'm in a hut.                before the first command: the opening
//   > take lamp                  a command, as typed
//   Taken.                       a text the reply holds (line breaks and runs of blanks are one blank)
//   !I can't                     a text the reply must not hold
//   \> literal                   a backslash keeps a leading > ! # or \ as text
#include <string>
#include <string_view>
#include <vector>

namespace yarnkit {

struct TranscriptExpect {
  int line = 0;
  std::string text;
  bool absent = false;  // the reply must not hold it
};

struct TranscriptStep {
  int line = 0;         // of the command; 0 for the opening
  std::string command;  // empty for the opening
  std::vector<TranscriptExpect> expects;
  std::vector<std::string> keep;  // comments and absent texts, kept by bless
};

struct Transcript {
  std::string file;
  std::string name;  // the file, or "file: test NAME" for a block
  int columns = 80;
  bool ordered = false;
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
// The test blocks of a .yarn source.
bool TranscriptsInSource(std::string_view source, const std::string& file, std::vector<Transcript>& out,
                         std::string& error);

struct PlayResult {
  std::vector<std::string> replies;  // [0] the opening, [i] the reply to command i
  std::string fatal;                 // a fatal error's message
  int status = 0;
  std::string problem;  // why the game could not be played at all
};

// Plays `commands` on the game in `gameDir` (a copy of it, so that saves and
// the printer echo leave it as it is).
PlayResult PlayTranscript(const std::string& gameDir, int columns, const std::vector<std::string>& commands);

// What went wrong, one text per failed expectation ("file:line: ...").
std::vector<std::string> CheckTranscript(const Transcript& t, const PlayResult& played);
// The transcript with the replies that were observed in place of its texts.
std::string BlessTranscript(const Transcript& t, const PlayResult& played);

// yarnkit test: runs the tests of `files` (transcripts, or .yarn sources with
// test blocks) on the game, prints each result and a summary; returns 0 when
// all pass, 1 when one fails, 2 with `usageError` when they cannot be run.
// With `bless` the observed replies are written into the files instead.
int RunTranscriptTests(const std::string& gameDir, const std::vector<std::string>& files, bool bless,
                       std::string& usageError);
// True for the first line of a test block in a .yarn source.
bool BeginsTestBlock(std::string_view line);

}  // namespace yarnkit
