#pragma once
// The lines the interpreter takes for itself before the vocabulary sees them:
// the whole typed line (upper-cased, before padding and substitutions) is the
// command. The parser runs them; yarnkit warns of a verb the player could
// then never type alone.
#include <array>
#include <string_view>

#include "core/undo.h"

namespace yarn {

enum class MetaCommand { PictureSwitch, Undo, PrinterOn, PrinterOff };

struct MetaCommandInfo {
  std::string_view line;  // the typed line
  MetaCommand command;
  std::string_view what;  // what the line does, for messages
};

inline constexpr std::array kMetaCommands = {
    MetaCommandInfo{"Z", MetaCommand::PictureSwitch, "the picture switch in 40 columns"},
    MetaCommandInfo{kUndoCommand, MetaCommand::Undo, "undoing the last line"},
    MetaCommandInfo{"PON", MetaCommand::PrinterOn, "the printer echo"},
    MetaCommandInfo{"POFF", MetaCommand::PrinterOff, "the printer echo"},
};

// The meta command the typed line is, or nullptr.
constexpr const MetaCommandInfo* FindMetaCommand(std::string_view line) {
  for (const MetaCommandInfo& m : kMetaCommands)
    if (m.line == line) return &m;
  return nullptr;
}

}  // namespace yarn
