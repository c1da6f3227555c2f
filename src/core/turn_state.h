#pragma once
// Everything a turn may change, in one struct: the world's state, the parser
// and scan state, the pictures and the random generator. The Interpreter is
// built on it and undo keeps copies of it, so a copy is one assignment and
// state added here is undone with the rest. State a turn changes belongs here
// (or in one of its members); the Interpreter's other members stay out of
// undo on purpose, each for its reason beside it in core/interpreter.h.
#include "core/parser_state.h"
#include "core/picture_state.h"
#include "core/random.h"
#include "core/scan_state.h"
#include "world/world.h"

namespace yarn {

struct TurnState {
  // The world's state; the Interpreter's World works on this one.
  GameState worldState;
  ParserState parser;
  ScanState scan;
  PictureState pictures;
  Pcg32 random;
};

}  // namespace yarn
