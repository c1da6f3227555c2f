#pragma once
// The lines the interpreter takes for itself before the vocabulary sees them:
// the whole typed line (upper-cased, before padding and substitutions) is the
// command. The parser runs them; yarnkit warns of a verb the player could
// then never type alone.
#include <array>
#include <string_view>

#include "core/undo.h"

namespace yarn {

enum class MetaCommand {
  PictureSwitch,
  Undo,
  Help,
  Restore,
  Script,
  ScriptOn,
  ScriptOff,
  PrinterOn,
  PrinterOff
};

// The player's help page and restore during play. Their "!" cannot be part of
// a game's word (it is blanked before words are looked up); a front-end's
// key for one of them simply types it.
inline constexpr std::string_view kHelpCommand = "!HELP";
inline constexpr std::string_view kRestoreCommand = "!RESTORE";
// The transcript: on when off and off when on, or as said.
inline constexpr std::string_view kScriptCommand = "!SCRIPT";

struct MetaCommandInfo {
  std::string_view line;  // the typed line
  MetaCommand command;
  std::string_view what;  // what the line does, for messages
};

inline constexpr std::array kMetaCommands = {
    MetaCommandInfo{"Z", MetaCommand::PictureSwitch, "the picture switch in 40 columns"},
    MetaCommandInfo{kUndoCommand, MetaCommand::Undo, "undoing the last line"},
    MetaCommandInfo{kHelpCommand, MetaCommand::Help, "the help page"},
    MetaCommandInfo{kRestoreCommand, MetaCommand::Restore, "restoring a saved game"},
    MetaCommandInfo{kScriptCommand, MetaCommand::Script, "the transcript"},
    MetaCommandInfo{"!SCRIPT ON", MetaCommand::ScriptOn, "the transcript"},
    MetaCommandInfo{"!SCRIPT OFF", MetaCommand::ScriptOff, "the transcript"},
    MetaCommandInfo{"PON", MetaCommand::PrinterOn, "the printer echo"},
    MetaCommandInfo{"POFF", MetaCommand::PrinterOff, "the printer echo"},
};

// Whether a meta command begins with the character: most lines are told
// apart from all of them by their first.
constexpr std::array<bool, 256> MakeMetaCommandStarts() {
  std::array<bool, 256> starts{};
  for (const MetaCommandInfo& m : kMetaCommands) starts[static_cast<unsigned char>(m.line.front())] = true;
  return starts;
}
inline constexpr std::array<bool, 256> kMetaCommandStarts = MakeMetaCommandStarts();

// The meta command the typed line is, or nullptr.
constexpr const MetaCommandInfo* FindMetaCommand(std::string_view line) {
  if (line.empty() || !kMetaCommandStarts[static_cast<unsigned char>(line.front())]) return nullptr;
  for (const MetaCommandInfo& m : kMetaCommands)
    if (m.line == line) return &m;
  return nullptr;
}

}  // namespace yarn
