// Typed lines through the parser with the fixture vocabulary: preparation
// (possessives, punctuation, substitutions), splitting, classification with
// its questions about partial names, and analysis of every command of a line,
// as the turn loop runs them, with the debug listings on. The first line of
// the input is one more substitution entry after the fixture's own; every
// further line is typed, or answers a question.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/transfer.h"
#include "fixture_game.h"
#include "fuzz_platform.h"
#include "parser/parser.h"
#include "text/input.h"

namespace {

void RunLine(yarn::Interpreter& in, std::string& typed) {
  using namespace yarn;
  ParserState& p = in.parser;
  if (typed.empty()) return;
  in.MessageOut = typed;
  UpperCaseMessage(in.MessageOut);
  p.CommandLine = in.MessageOut;
  p.CommandRejected = false;
  PreprocessCommand(in);
  if (p.CommandRejected) return;
  do {
    if (p.PendingCommandStart != 0) DropLeadingWords(p, p.PendingCommandStart);
    p.PendingCommandStart = 0;
    AnalyseCommand(in);
  } while (!p.CommandRejected && p.PendingCommandStart != 0);
  p.PendingCommandStart = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yarn;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t end = input.find('\n');
  // A database field holds at most 255 characters.
  const std::string_view substitution = input.substr(0, std::min(end, size_t{kMaxTextLength}));
  const std::string_view script = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);

  fuzz::FuzzPlatform rig(script);
  Interpreter& in = *rig.in;
  fuzz::BuildFixtureWorld(in.world);
  in.world.ApplyStartState();
  in.settings.DebugLevel = 2;
  DatabaseHeader& h = in.world.db.header;
  in.world.db.SubstitutionList[static_cast<size_t>(++h.MaxSubstitution)] = substitution;

  std::string typed;
  try {
    while (in.keyboard.ReadLine(in.screen, typed)) RunLine(in, typed);
  } catch (const Transfer& transfer) {
    // The input ended while a question waited for its answer.
    if (transfer.kind != Transfer::Kind::EndProgram) throw;
  }
  return 0;
}
