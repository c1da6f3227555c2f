#pragma once
// Reading from the keyboard: command lines, and the question input line that
// shows its prompt followed by "? " and refuses an answer that is not a single
// value with "?Redo from start".
#include <cstdint>
#include <string>
#include <string_view>

namespace yarn {
struct Interpreter;

// Upper-cases a..z in place; every other character stays. Command lines and
// answers are compared in capitals.
void UpperCaseMessage(std::string& text);

// Reads one command line (no "? " prompt) into `line`. Ends the program
// (status 0) when the input has ended.
void ReadCommandLine(Interpreter& in, std::string& line);
// Asks a number question until the answer is a 16-bit number.
int16_t AskNumber(Interpreter& in, std::string_view prompt);
// Asks a text question; the answer loses its leading and trailing blanks.
void AskText(Interpreter& in, std::string_view prompt, std::string& answer);
}  // namespace yarn
