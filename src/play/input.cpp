// Placeholder until this module is written.
#include "play/input.h"
#include "play/interpreter.h"
#include "play/transfer.h"
#include <cstdlib>

namespace yarn {
// Takes each answer as one keyboard line; when input has ended, EndProgram is called instead.
void ReadCommandLine(Interpreter& in, std::string& line) {
  if (!in.keyboard.ReadLine(in.screen, line)) EndProgram(0);
}
int16_t AskNumber(Interpreter& in, std::string_view) {
  std::string line;
  ReadCommandLine(in, line);
  return static_cast<int16_t>(std::atoi(line.c_str()));
}
void AskText(Interpreter& in, std::string_view, std::string& answer) { ReadCommandLine(in, answer); }
}  // namespace yarn
