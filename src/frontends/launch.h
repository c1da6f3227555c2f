#pragma once
// The terminal and window front-ends are programs of their own
// (yarnspin-terminal, yarnspin-window), so that headless play loads none of
// their libraries. yarnspin finds the one chosen and hands the run over to it
// with the same command line.
#include <string>
#include <string_view>

namespace yarn {

// The environment variable naming the one directory searched for the
// front-end programs (tests, a moved installation).
inline constexpr const char* kFrontEndDirVariable = "YARNSPIN_FRONTEND_DIR";

// The path of the program yarnspin-NAME, or "" when it is not there. Searched:
// $YARNSPIN_FRONTEND_DIR alone when it is set; otherwise the running
// program's own directory (the build tree), the front-end directory relative
// to it (an installed tree, wherever its prefix was moved) and the front-end
// directory of the installation prefix.
std::string FindFrontEndProgram(std::string_view name);

// True when `program` is the running program's own file (through links): a
// front-end program that is really yarnspin, which would only start itself
// again, for ever.
bool IsThisProgram(const std::string& program);

// Replaces this process with `program`, passing it argv unchanged, and marks
// the environment it gets as handed over. Returns only when that fails, after
// saying why on standard error.
void ExecFrontEndProgram(const std::string& program, char** argv);

// Whether this process was started by a hand-over to a front-end program (the
// mark ExecFrontEndProgram leaves). The mark is taken away, so that nothing
// this process starts inherits it. A process that was handed over and would
// hand over again was started by a program in the front-end's place that runs
// yarnspin (a script that starts it, say), which would go on for ever.
bool TakeHandOverMark();

}  // namespace yarn
