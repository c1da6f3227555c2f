// The one-line fatal error for a malformed action table entry or a reference
// outside its table, naming the entry being run.
#include "core/engine_error.h"

#include <string>

#include "core/interpreter.h"
#include "core/transfer.h"
#include "util/int16.h"

namespace yarn {

void EngineError(Interpreter& in, std::string_view what) {
  std::string message;
  // With a source map, the entry's source line comes first: "demo.yarn:57: ".
  if (const int line = in.SourceLines().LineOfElement(in.scan.EntryStart); line > 0)
    message = in.SourceLines().Place(line) + ": ";
  message += "action table entry";
  AppendNumberText(message, in.scan.EntryNumber);
  message += " at position";
  AppendNumberText(message, in.scan.EntryStart);
  if (in.scan.CurrentOpcode != 0) {
    message += ", opcode";
    AppendNumberText(message, in.scan.CurrentOpcode);
  }
  message += ": ";
  message += what;
  FatalError(std::move(message));
}

}  // namespace yarn
