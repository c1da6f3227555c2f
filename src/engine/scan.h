#pragma once
// The action scan: walks the action table entry by entry, selects the entries
// that apply, has their conditions evaluated and runs their actions.
#include <cstdint>

namespace yarn {
struct Interpreter;

// One pass over the action table with the current command; the mode (command
// pass or automatic pass) follows from the command's Verb, read afresh.
void ActionScan(Interpreter& in);
// Lays out every entry of the loaded table into in.entryIndex, for the scan
// to use until the next load. A table changed afterwards needs it again.
void IndexActionTable(Interpreter& in);
// Reads one variable-length value at TablePos + 1.
int16_t NextValue(Interpreter& in);
// Reads the next action argument into ArgValue, ArgItem and ArgWord.
void FetchArgument(Interpreter& in);
// The word form of the last argument; refuses a with-list position outside the list.
int16_t ArgumentWord(Interpreter& in);
// Arguments 997, 998 and 999 stand for the command's with-list entry at
// VAR_WITH_INDEX, its noun and its second noun: as an item the matching item
// variable, as a word the command's word.
inline constexpr int kWithArgument = 997;
inline constexpr int kNounArgument = 998;
inline constexpr int kSecondNounArgument = 999;
inline bool IsCommandArgument(int argument) {
  return argument >= kWithArgument && argument <= kSecondNounArgument;
}
// The item form of command argument 997..999.
int16_t CommandItem(Interpreter& in, int argument);
// The word form of command argument 997..999 into `word`; false (and word 0)
// when 997 meets a VAR_WITH_INDEX outside the with-list.
bool CommandWord(Interpreter& in, int argument, int16_t& word);
// Copies the command's verb, noun, preposition, adverb, participle and second
// noun into variables 48 to 53, in that order.
void CopyCommandToVars(Interpreter& in);
// Drops the rest of the line after a failed command.
void IgnoreRestOfInput(Interpreter& in);
}  // namespace yarn
