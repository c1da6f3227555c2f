// The PC's character set (code page 437) in Unicode, for the terminal and the
// authoring kit.
#include "platform/cp437.h"

#include <string_view>

namespace yarn {
namespace {

// Codes 1 to 31, then 127 to 255.
constexpr std::u32string_view kLow = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view kHigh =
    U"⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// Cp437ToUnicode indexes both tables without a bounds check, so a lost or extra character would
// shift later codes or read past the end.
static_assert(kLow.size() == 31 && kHigh.size() == 129);

}  // namespace

char32_t Cp437ToUnicode(unsigned char c) {
  if (c == 0) return U' ';
  if (c < 32) return kLow[c - 1];
  if (c < 127) return c;
  // Code 127 is entry 0 and code 255 entry 128, the last; 130 gives entry 3, é.
  return kHigh[c - 127];
}

void AppendCp437(std::string& out, std::string_view text, bool ascii) {
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (ascii) {
      // One byte out for each byte in, so columns keep their width; code 0 becomes a space, not
      // "?".
      out.push_back(c == 0 ? ' ' : (c >= ' ' && c < 127 ? byte : '?'));
      continue;
    }
    const char32_t u = Cp437ToUnicode(c);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      // Three bytes are enough, as both tables stay below U+10000: code 1 is U+263A and gives E2
      // 98 BA.
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
}

}  // namespace yarn
