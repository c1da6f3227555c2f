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
// Indexes the loaded word lists into in.vocabularyIndex, for ClassifyWord and
// LookUpNoun to use until the next load. Lists changed afterwards need it again.
void IndexVocabulary(Interpreter& in);
void ClassifyWord(Interpreter& in, std::string_view word, bool firstWord, int16_t& type, int16_t& index);
int16_t LookUpNoun(Interpreter& in, std::string_view word);
// Whether the game knows `word` (upper case) in any of its word lists: as a
// verb, noun or partial name, preposition, adverb, or a substituted word.
bool VocabularyHasWord(const Interpreter& in, std::string_view word);

// Sentence analysis.
void AnalyseCommand(Interpreter& in);
void DropLeadingWords(ParserState& parser, int n);

// Whether a typed line (upper case, as typed) asks for undo: the meta command
// !UNDO, or UNDO alone where the game has no word UNDO of its own.
bool AsksUndo(const Interpreter& in, std::string_view typed);
// Puts back the state before the last line that ran a turn and says so
// ("Undone: ..." or "Nothing to undo."); false when there was nothing.
bool UndoLastLine(Interpreter& in);

// The parser's entry for a newly typed line (meta commands, preparation,
// splitting); sets CommandRejected when nothing of the line is to run.
void PreprocessCommand(Interpreter& in);
}  // namespace yarn
