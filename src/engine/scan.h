#pragma once
// The action scan: walks the action table entry by entry, selects the entries
// that apply, has their conditions evaluated and runs their actions.
#include <cstdint>

namespace yarn {
struct Interpreter;

// One pass over the action table with the current command; the mode (command
// pass or automatic pass) follows from the command's Verb, read afresh.
void ActionScan(Interpreter& in);
// Reads one variable-length value at TablePos + 1.
int16_t NextValue(Interpreter& in);
// Reads the next action argument into ArgValue, ArgItem and ArgWord.
void FetchArgument(Interpreter& in);
// The word form of the last argument; refuses a with-list position outside the list.
int16_t ArgumentWord(Interpreter& in);
// Copies the command's verb, noun, preposition, adverb, participle and second
// noun into variables 48 to 53, in that order.
void CopyCommandToVars(Interpreter& in);
// Drops the rest of the line after a failed command.
void IgnoreRestOfInput(Interpreter& in);
}  // namespace yarn
