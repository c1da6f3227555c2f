// Whether the terminal the program was started in can show the game at all,
// asked before the terminal front-end takes it over, so that main can fall
// back to the plain front-end with one line saying why.
#include "frontends/terminal/terminal_frontend.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

// Last: term.h defines macros (columns, lines) that would rename our own words.
#include <curses.h>
#include <term.h>

namespace yarn {

std::string TerminalUnusable() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal cannot be driven";
  const std::string type = term;
  if (type == "dumb") return "the terminal type dumb cannot place the cursor";
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return "ncurses does not know the terminal type " + type;
  const char* cursorAddress = tigetstr("cup");
  const bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) return "the terminal type " + type + " cannot place the cursor";
  return {};
}

}  // namespace yarn
