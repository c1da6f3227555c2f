// What the front-ends ask of the running game.
#include "frontends/frontend.h"

#include "core/interpreter.h"

namespace yarn {

bool PlayedSinceSave(const Interpreter& interpreter) {
  return interpreter.PlayedSinceSave;
}

}  // namespace yarn
