#pragma once
// The player's own commands beyond the game's words as the help page and
// --help list them (the lines themselves are in meta_commands.h).
#include <string_view>

#include "parser/meta_commands.h"

namespace yarn {

// UNDO alone undoes too, unless the game has a word UNDO of its own.
inline constexpr std::string_view kUndoWord = "UNDO";

struct MetaCommandHelp {
  std::string_view typed;
  std::string_view does;
};

inline constexpr MetaCommandHelp kMetaCommandHelp[] = {
    {"UNDO or !UNDO", "take back the last line, also a death at the play-again question"},
    {"!RESTORE", "restore a saved game (A-D); undo takes it back"},
    {"!HELP", "this list of commands and keys"},
    {"!SCRIPT, !SCRIPT ON, !SCRIPT OFF",
     "the transcript on and off: added to the --transcript file, else a new yarnspin-transcript.txt"},
    {"Z", "pictures off and on (40 columns)"},
    {"PON and POFF", "printer echo on and off"},
    {"# remark", "a line that is ignored"},
};

}  // namespace yarn
