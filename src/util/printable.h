#pragma once
// Bytes that would act on a terminal instead of being shown: the C0 controls,
// DEL, and the C1 controls 0x80..0x9F (some terminals take 0x9B as the start
// of an escape sequence, as ESC [ is). Game text and file names pass through
// these before they reach a terminal or an error line.
#include <string>
#include <string_view>

namespace yarn {

constexpr bool IsTerminalControl(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// `c` as it may be shown on a terminal: a control character becomes "?".
constexpr char ShownOnTerminal(char c) {
  return IsTerminalControl(c) ? '?' : c;
}

// `text` for a one-line message: each control character (line ends
// included) written as \xNN.
inline std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsTerminalControl(c)) {
      const auto code = static_cast<unsigned char>(c);
      out += "\\x";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace yarn
