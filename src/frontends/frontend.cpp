// What the front-ends ask of the running game.
#include "frontends/frontend.h"

#include "core/interpreter.h"

namespace yarn {

bool PlayedSinceSave(const Interpreter& interpreter) {
  // Until the interpreter tracks saves, any play at all counts as unsaved.
  (void)interpreter;
  return true;
}

}  // namespace yarn
