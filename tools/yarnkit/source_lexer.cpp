#include "yarnkit/source_lexer.h"

namespace yarnkit {

namespace {

bool IsPunct(char c) {
  return c == ':' || c == ';' || c == '(' || c == ')' || c == ',' || c == '|' || c == '+' || c == '=';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::vector<Token> Lex(std::string_view source, std::vector<LexError>& errors) {
  std::vector<Token> tokens;
  int lineNumber = 0;
  bool anyStatement = false;
  size_t at = 0;
  while (at <= source.size()) {
    size_t end = source.find('\n', at);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view line = source.substr(at, end - at);
    ++lineNumber;
    const bool indented = !line.empty() && IsBlank(line.front());
    bool first = true;
    size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (IsBlank(c)) {
        ++i;
        continue;
      }
      if (c == '#') break;  // a comment
      Token t;
      t.line = lineNumber;
      t.column = static_cast<int>(i) + 1;
      if (first) {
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
            if (i + 1 < line.size() && line[i + 1] == '"') {
              t.text += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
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
        while (i < line.size() && !IsBlank(line[i]) && !IsPunct(line[i]) && line[i] != '"')
          t.text += line[i++];
      }
      tokens.push_back(std::move(t));
    }
    at = end + 1;
  }
  Token end;
  end.type = TokenType::End;
  end.line = lineNumber;
  end.column = 1;
  end.statementStart = true;
  tokens.push_back(end);
  return tokens;
}

}  // namespace yarnkit
