// Reading values and action arguments from the action table.
#include <string>

#include "core/engine_error.h"
#include "core/interpreter.h"
#include "core/transfer.h"
#include "engine/encoding.h"
#include "engine/scan.h"
#include "util/int16.h"

namespace yarn {

// The first element decides whether a second one is consumed, so TablePos moves by one or two: 5
// stands alone, while 131 then 229 gives 3 x 256 + 229 = 997.
int16_t NextValue(Interpreter& in) {
  const int first = ReadTableElement(in);
  if (ValueElements(first) == 1) return static_cast<int16_t>(first);
  return static_cast<int16_t>(DecodeValue(first, ReadTableElement(in)));
}

void FetchArgument(Interpreter& in) {
  ScanState& s = in.scan;
  int16_t v = NextValue(in);
  s.ArgValue = v;
  s.ArgItem = v;
  s.ArgWord = v;
  // Cleared for each argument, since an ordinary number returns just below and would otherwise
  // keep the refusal left by an earlier 997.
  s.ArgWordOutside = false;
  if (!IsCommandArgument(v)) return;
  s.ArgItem = CommandItem(in, v);
  // The word form is refused only where a handler uses it: many databases
  // use 997 for its item form alone.
  s.ArgWordOutside = !CommandWord(in, v, s.ArgWord);
}

// Any argument other than the two nouns falls through to the with-list item, so callers test
// IsCommandArgument first.
int16_t CommandItem(Interpreter& in, int argument) {
  switch (argument) {
    case kNounArgument:
      return in.Var(VAR_NOUN_ITEM);
    case kSecondNounArgument:
      return in.Var(VAR_NOUN2_ITEM);
    default:
      return in.Var(VAR_WITH_ITEM);
  }
}

bool CommandWord(Interpreter& in, int argument, int16_t& word) {
  const AnalysedCommand& cmd = in.parser.command;
  word = 0;
  switch (argument) {
    case kNounArgument:
      word = cmd.Noun;
      return true;
    case kSecondNounArgument:
      word = cmd.Noun2;
      return true;
    default: {
      const int index = in.Var(VAR_WITH_INDEX);
      // Withlist has eleven elements, so 0 and 10 are both accepted; on refusal the word stays 0.
      if (index < 0 || index > kWithlistCapacity) return false;
      word = cmd.Withlist[static_cast<size_t>(index)];
      return true;
    }
  }
}

// Values are copied, so changing these variables afterwards leaves the parsed command as it was.
void CopyCommandToVars(Interpreter& in) {
  const AnalysedCommand& cmd = in.parser.command;
  in.Var(VAR_CMD_VERB) = cmd.Verb;
  in.Var(VAR_CMD_NOUN) = cmd.Noun;
  in.Var(VAR_CMD_PREP) = cmd.Prep;
  in.Var(VAR_CMD_ADVERB) = cmd.Adverb;
  in.Var(VAR_CMD_PARTP) = cmd.Partp;
  in.Var(VAR_CMD_NOUN2) = cmd.Noun2;
}

int16_t ArgumentWord(Interpreter& in) {
  if (in.scan.ArgWordOutside) EngineError(in, "with-list position outside 0 to 10");
  return in.scan.ArgWord;
}

}  // namespace yarn
