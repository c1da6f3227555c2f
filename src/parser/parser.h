#pragma once
// The command parser: from the typed line to the analysed command.
#include <cstdint>
#include <string>
#include <string_view>

namespace yarn {
struct Interpreter;
struct ParserState;

// Line preparation and splitting.
void PrepareCommandLine(Interpreter& in);
// Cuts the loaded substitution list into in.substitutionPlan, for
// PrepareCommandLine to use until the next load. A list changed afterwards
// needs it again.
void PlanSubstitutions(Interpreter& in);
void ClearWordTable(ParserState& parser);
void SplitWords(Interpreter& in);
std::string_view WordText(const ParserState& parser, int row);
void DumpWords(Interpreter& in);

// Classification. Sets type and index of a word; may ask the player which
// object a partial name means.
void ClassifyWord(Interpreter& in, std::string_view word, bool firstWord, int16_t& type, int16_t& index);
int16_t LookUpNoun(Interpreter& in, std::string_view word);

// Sentence analysis.
void AnalyseCommand(Interpreter& in);
void DropLeadingWords(ParserState& parser, int n);

// The parser's entry for a newly typed line (meta commands, preparation,
// splitting); sets CommandRejected when nothing of the line is to run.
void PreprocessCommand(Interpreter& in);
}  // namespace yarn
