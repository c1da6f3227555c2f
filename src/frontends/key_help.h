#pragma once
// The keys of the interactive front-ends, one "KEY: what it does" a line: the
// help page (F1 or !HELP) shows a front-end's own list, and --help and the
// manual page show them all.
#include <string_view>

#include "parser/meta_help.h"

namespace yarn {

// What the help key types.
inline constexpr std::string_view kHelpTyping = kHelpCommand;
// What the restore key types.
inline constexpr std::string_view kRestoreTyping = kRestoreCommand;
// What the transcript key types.
inline constexpr std::string_view kScriptTyping = kScriptCommand;

inline constexpr std::string_view kTerminalKeyHelp =
    "F1: this help\n"
    "F2: undo the last line\n"
    "F3: restore a saved game\n"
    "F4: the transcript on and off\n"
    "PageUp, PageDown: read back through the earlier text\n"
    "Up, Down (Ctrl-P, Ctrl-N): the lines typed before\n"
    "Left, Right, Home, End (Ctrl-B, Ctrl-F, Ctrl-A, Ctrl-E): move in the line\n"
    "Escape: empty the line; on an empty line, answer nothing\n"
    "Ctrl-L: draw the screen again\n"
    "Ctrl-D on an empty line: end (asking first when play is unsaved)\n"
    "Ctrl-C: end at once";

inline constexpr std::string_view kWindowKeyHelp =
    "F1: this help\n"
    "F2 or Ctrl-Z: undo the last line\n"
    "F3: restore a saved game\n"
    "F4: the transcript on and off\n"
    "PageUp, PageDown, the wheel: read back through the earlier text\n"
    "Up, Down: the lines typed before\n"
    "Escape: empty the line; on an empty line, answer nothing\n"
    "Ctrl-V, the middle button: paste\n"
    "F8: beep off and on\n"
    "F12: square pixels or the 4:3 picture\n"
    "Alt+Enter: full screen\n"
    "Ctrl-Q, Ctrl-C, closing the window: end (asking first when play is unsaved)";

// The web page's keys, for its help page (the page shows its buttons too).
inline constexpr std::string_view kWebKeyHelp =
    "F1: this help\n"
    "F2, the Undo button: undo the last line\n"
    "F3: restore a saved game\n"
    "PageUp, PageDown: read back through the game's text\n"
    "Up, Down: the lines typed before\n"
    "Escape: empty the line; on an empty line, answer nothing\n"
    "F12, the Square button: square pixels or the 4:3 picture";

}  // namespace yarn
