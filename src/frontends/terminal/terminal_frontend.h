#pragma once
// The terminal front-end, for interactive play in a terminal: the emulated
// screen drawn through ncurses (pictures through libchafa), lines typed with
// the line editor, key waits, the terminal bell for the beep, and pauses that
// take real time.
#include "frontends/frontend.h"

namespace yarn {
// nullptr, after a message on standard error, when there is no usable terminal.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(Screen& screen, const FrontEndOptions& options);
// Why this terminal cannot show the game (TERM unset or dumb, or a type
// ncurses cannot place the cursor on), or an empty text when it can.
std::string TerminalUnusable();
}  // namespace yarn
