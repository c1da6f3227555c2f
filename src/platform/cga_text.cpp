// Placeholder until this module is written.
#include "platform/cga_text.h"

namespace yarn {
void DrawCgaCell(std::array<uint8_t, 16384>&, int, int, unsigned char) {}
void ScrollCgaRows(std::array<uint8_t, 16384>&) {}
}  // namespace yarn
