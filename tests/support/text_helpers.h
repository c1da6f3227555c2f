#pragma once
// Small helpers that tests of several folders share: screen rows without
// their trailing blanks, counting a text's occurrences, reading a file of the
// source tree, and the message of the transfer that ends a call.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/transfer.h"
#include "platform/screen.h"

namespace yarn::test {

// A screen row without its trailing blanks.
inline std::string Trimmed(const Screen& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// How often `part` stands in `text` (overlapping occurrences count).
inline size_t Count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A file of the source tree, by its path from the top ("tests/games/...").
inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream file(std::string(YARN_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs `call`; the message of the transfer that ended it, or "" when it
// returned. A transfer other than a fatal error gives "not fatal".
template <typename Call>
std::string ErrorMessageOf(Call&& call) {
  try {
    call();
  } catch (const Transfer& t) {
    return t.kind == Transfer::Kind::Fatal ? t.message : "not fatal";
  }
  return "";
}

}  // namespace yarn::test
