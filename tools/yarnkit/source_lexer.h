#pragma once
// Tokens of the adventure source language. The language is line-oriented: a
// statement begins on a line that starts in its first column, and a line that
// starts with a blank or tab continues the statement above it. A "#" at the
// start of a word begins a comment that runs to the end of the line.
//
// Tokens: strings in double quotes ("" stands for one double quote; a string
// ends on its own line), the punctuation characters : ; ( ) , | + = and words
// (every other run of characters up to a blank or punctuation).
#include <string>
#include <string_view>
#include <vector>

namespace yarnkit {

enum class TokenType { Word, String, Punct, End };

struct Token {
  TokenType type = TokenType::End;
  std::string text;
  int line = 0;
  int column = 0;
  bool statementStart = false;  // first token of a statement
  int file = 0;                 // which source file (the compiler's list; 0 the main file)
};

struct LexError {
  int line = 0;
  int column = 0;
  std::string message;
};

// Cuts `source` into tokens, ending with one End token. Errors (an
// unterminated string, a statement that begins indented) are appended to
// `errors`; the tokens around them are still produced.
std::vector<Token> Lex(std::string_view source, std::vector<LexError>& errors);

}  // namespace yarnkit
