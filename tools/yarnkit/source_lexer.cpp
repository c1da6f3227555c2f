// Cuts a source file into tokens, line by line, with the places of its
// characters; text outside ASCII is mapped to the screen's characters here.
#include "yarnkit/source_lexer.h"

#include <cstdio>

#include "yarnkit/transcript.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

// Each of these is a token by itself and also ends a word, so a(b gives three tokens with no
// blanks needed.
bool IsPunct(char c) {
  return c == ':' || c == ';' || c == '(' || c == ')' || c == ',' || c == '|' || c == '+' || c == '=';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Reads one UTF-8 sequence at `i`; false when the bytes are not UTF-8.
bool DecodeUtf8(std::string_view s, size_t i, char32_t& cp, size_t& length) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xC3 means 2 and 0xE2 means 3. ASCII and continuation bytes
  // give 0 and are refused below, as is a sequence cut off by the end of the line.
  length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (length == 0 || b >= 0xF8 || i + length > s.size()) return false;
  // The shift leaves just the lead byte's payload bits. For C3 A9 the mask is 0x1F, which gives 3;
  // the loop then makes (3 << 6) | 0x29 = 0xE9.
  cp = b & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // An ASCII character spelled in a longer form, such as C0 80, is refused.
  return cp >= 0x80;
}

std::string CodePoint(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

}  // namespace

std::vector<Token> Lex(std::string_view source, std::vector<LexError>& errors) {
  std::vector<Token> tokens;
  int lineNumber = 0;
  bool anyStatement = false;
  bool inTestBlock = false;
  size_t at = 0;
  // A byte-order mark at the start says only that the file is UTF-8.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  while (at <= source.size()) {
    size_t end = source.find('\n', at);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view line = source.substr(at, end - at);
    ++lineNumber;
    const bool indented = !line.empty() && IsBlank(line.front());
    // A test block (yarnkit test) is no part of the game: it and its
    // indented lines are passed over.
    if (!indented) inTestBlock = BeginsTestBlock(line);
    if (inTestBlock) {
      at = end + 1;
      continue;
    }
    bool first = true;
    size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (IsBlank(c)) {
        ++i;
        continue;
      }
      // Reached just between tokens: a # inside a word or string is taken by the loops below, so
      // a#b stays one word.
      if (c == '#') break;  // a comment
      Token t;
      t.line = lineNumber;
      // Columns count bytes from 1, so a two-byte character moves later columns by two.
      t.column = static_cast<int>(i) + 1;
      if (first) {
        // An indented first statement is reported, yet still marked as a start, so the token list
        // begins with a statement either way.
        t.statementStart = !indented || !anyStatement;
        if (indented && !anyStatement)
          errors.push_back({t.line, t.column, "the first statement is indented"});
        anyStatement = true;
        first = false;
      }
      if (c == '"') {
        t.type = TokenType::String;
        ++i;
        bool closed = false;
        while (i < line.size()) {
          if (line[i] == '"') {
            // A doubled quote is looked for before the closing one: "a""b" yields a"b as one
            // string.
            if (i + 1 < line.size() && line[i + 1] == '"') {
              t.text += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (static_cast<unsigned char>(line[i]) >= 0x80) {
            char32_t cp = 0;
            size_t length = 0;
            const int column = static_cast<int>(i) + 1;
            if (!DecodeUtf8(line, i, cp, length)) {
              char byte[8];
              std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[i]));
              errors.push_back({t.line, column,
                                std::string("the byte ") + byte +
                                    " is not UTF-8: save the source as UTF-8, or write the code with chr"});
              // Skipping a single byte lets decoding pick up again at the next character; the bad
              // byte adds nothing to the text.
              ++i;
              continue;
            }
            // The token holds one screen code per character rather than UTF-8, so its text can be
            // shorter than its source.
            const int code = ScreenCodeOf(cp);
            if (code < 0)
              errors.push_back({t.line, column,
                                "the character '" + Utf8(cp) + "' (" + CodePoint(cp) +
                                    ") is not in the screen's character set: write it differently, or chr N "
                                    "for a code of the screen"});
            else
              t.text += static_cast<char>(code);
            i += length;
            continue;
          }
          t.text += line[i++];
        }
        if (!closed) errors.push_back({t.line, t.column, "the string does not end on its line"});
      } else if (IsPunct(c)) {
        t.type = TokenType::Punct;
        t.text = std::string(1, c);
        ++i;
      } else {
        t.type = TokenType::Word;
        // The first character is already known to be no blank, punctuation or quote, so each pass
        // takes at least one and the outer loop moves on. A quote ends the word, so PRINT"A" gives
        // a word and a string.
        while (i < line.size() && !IsBlank(line[i]) && !IsPunct(line[i]) && line[i] != '"') {
          if (static_cast<unsigned char>(line[i]) >= 0x80) {
            char32_t cp = 0;
            size_t length = 0;
            const bool utf8 = DecodeUtf8(line, i, cp, length);
            errors.push_back(
                {t.line, static_cast<int>(i) + 1,
                 utf8 ? "the character '" + Utf8(cp) + "' (" + CodePoint(cp) +
                            ") cannot stand in a word or name: words and names are ASCII"
                      : std::string("a byte outside ASCII that is not UTF-8: save the source as UTF-8")});
            // The character is left out of the word, but the token is still produced, with empty
            // text if it held nothing else.
            i += utf8 ? length : 1;
            continue;
          }
          t.text += line[i++];
        }
      }
      tokens.push_back(std::move(t));
    }
    at = end + 1;
  }
  // End is marked as a statement start, so a reader that gathers tokens up to the next start stops
  // here too.
  Token end;
  end.type = TokenType::End;
  end.line = lineNumber;
  end.column = 1;
  end.statementStart = true;
  tokens.push_back(end);
  return tokens;
}

}  // namespace yarnkit
