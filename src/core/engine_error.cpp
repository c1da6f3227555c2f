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
  // With a source map, the entry's file and line come first: "demo.yarn:57: ".
  const SourceMap& map = in.SourceLines();
  if (const std::string place = map.Place(map.PlaceOfElement(in.scan.EntryStart)); !place.empty())
    message = place + ": ";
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
