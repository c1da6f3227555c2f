#pragma once
// The window front-end: a desktop window (SDL2) that shows the emulated
// screen with its pictures in their colours, the shared line editor for
// typing, the beep as a tone, and real pauses. Closing the window ends the
// program.
#include "frontends/frontend.h"

namespace yarn {
// nullptr, with the reason on standard error, when no window can be opened.
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(Screen& screen, const FrontEndOptions& options);
}  // namespace yarn
