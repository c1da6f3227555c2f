#pragma once
// The plain front-end, for scripted play and tests: standard input is the
// keyboard (one line per line read, key waits take nothing), standard output
// is the screen's tape; the beep is silent and pauses take no time.
#include "frontends/frontend.h"

namespace yarn {
std::unique_ptr<FrontEnd> MakePlainFrontEnd(Screen& screen, const FrontEndOptions& options);
}  // namespace yarn
