// The terminal's own sequences for writing cells past ncurses.
#include "frontends/terminal/direct_cells.h"

#include <curses.h>

#include <cstring>

namespace yarn {
namespace {

// The capability's string, empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// `sequence` without the padding markers ("$<5>") that only tputs reads:
// the terminals that show these pictures need no padding.
void AppendUnpadded(std::string& out, const char* sequence) {
  if (sequence == nullptr) return;
  for (const char* p = sequence; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
}

void AppendUtf8(std::string& out, wchar_t symbol) {
  const auto c = static_cast<unsigned long>(symbol);
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

DirectCells::DirectCells()
    : move_(Capability("cup")), foreground_(Capability("setaf")), background_(Capability("setab")) {
  // What ncurses sends to end an update: the default colours, then no
  // attributes.
  const std::string defaults = Capability("op");
  const std::string plain = Capability("sgr0");
  AppendUnpadded(normal_, defaults.c_str());
  AppendUnpadded(normal_, plain.c_str());
  usable_ = !move_.empty() && !foreground_.empty() && !background_.empty() && !defaults.empty() &&
            !plain.empty() && tigetnum("xmc") <= 0;
}

void DirectCells::AppendMove(std::string& out, int row, int column) const {
  AppendUnpadded(out, tiparm(move_.c_str(), row, column));
}

const std::string& DirectCells::ColourSequence(Colours& made, const std::string& capability, int colour) {
  for (Made& m : made)
    if (m.colour == colour) return m.bytes;
  // Once the table is full, its last place is made again as needed.
  Made* slot = &made.back();
  for (Made& m : made)
    if (m.colour < 0) {
      slot = &m;
      break;
    }
  slot->colour = colour;
  slot->bytes.clear();
  AppendUnpadded(slot->bytes, tiparm(capability.c_str(), colour));
  return slot->bytes;
}

void DirectCells::AppendCell(std::string& out, wchar_t symbol, int fg, int bg, int& shownFg, int& shownBg) {
  if (fg != shownFg) out += ColourSequence(foregrounds_, foreground_, fg);
  if (bg != shownBg) out += ColourSequence(backgrounds_, background_, bg);
  shownFg = fg;
  shownBg = bg;
  AppendUtf8(out, symbol);
}

}  // namespace yarn
