// Checked access to the world's tables by number: every reference an entry
// makes to an item, flag, variable, room or noun goes through here.
#include "engine/references.h"

#include <string>

#include "core/engine_error.h"
#include "core/interpreter.h"

namespace yarn {

// Turns table numbers into references or views after a range check. The accessors share one
// pattern: a bad number goes to RefuseReference, which builds the message and never returns, so
// the table access below the check is reached only with a valid number. Callers can therefore
// write through the returned reference directly.
void RefuseReference(Interpreter& in, std::string_view kind, int number) {
  std::string what(kind);
  what += ' ';
  what += std::to_string(number);
  what += " is outside its table";
  EngineError(in, what);
}

std::string_view NounEntryAt(Interpreter& in, int noun, std::string_view kind) {
  if (!in.world.ValidNoun(noun)) RefuseReference(in, kind, noun);
  // Returns a view, so the text must not be kept beyond the life of the noun table.
  return in.world.db.NounWords[static_cast<size_t>(noun)];
}

}  // namespace yarn
