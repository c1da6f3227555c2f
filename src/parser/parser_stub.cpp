// Placeholder until this module is written.
#include "parser/parser.h"
#include "play/interpreter.h"

namespace yarn {
void UpperCaseMessage(std::string&) {}
void PrepareCommandLine(Interpreter&) {}
void ClearWordTable(ParserState&) {}
void SplitWords(Interpreter&) {}
std::string_view WordText(const ParserState&, int) { return {}; }
void DumpWords(Interpreter&) {}
// Both outputs are set although the word is ignored, so a caller that passes uninitialised
// variables still reads defined values.
void ClassifyWord(Interpreter&, std::string_view, bool, int16_t& type, int16_t& index) { type = 0; index = 0; }
// Zero reads as no match: noun numbers count from 1, because entry 0 is skipped in lookup.
int16_t LookUpNoun(Interpreter&, std::string_view) { return 0; }
void AnalyseCommand(Interpreter&) {}
void DropLeadingWords(ParserState&, int) {}
void PreprocessCommand(Interpreter&) {}
}  // namespace yarn
