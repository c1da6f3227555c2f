/*
 * Maps a byte to Unicode: 32 to 126 pass through unchanged, and two tables supply the codes around
 * them, except 0, a blank.
 */
#include "frontends/terminal/cp437.h"

#include <string_view>

namespace yarn {
namespace {

// Codes 1 to 31, then 127 to 255.
constexpr std::u32string_view kLow = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view kHigh =
    U"⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(kLow.size() == 31 && kHigh.size() == 129);

}  // namespace

char32_t Cp437ToUnicode(unsigned char c) {
  if (c == 0) return U' ';
  if (c < 32) return kLow[c - 1];
  if (c < 127) return c;
  // Code 127 takes entry 0 and 255 takes entry 128, the last.
  return kHigh[c - 127];
}

}  // namespace yarn
