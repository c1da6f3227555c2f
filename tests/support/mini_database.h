#pragma once
// A small database text for the tests of the parser and of loading, and a
// helper that changes one piece of it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace yarn::test {

// A small database, one record a line:
//  1 id, 2 header, 3 action table, 4-5 verbs, 6-7 nouns, 8-9 rooms,
//  10-11 messages, 12 items, 13 adverbs, 14 prepositions, 15 overlays,
//  16 spare values (no substitutions).
inline const std::string kMini =
    "\"MINI\"\r\n"
    "0,2,1,1,1,5,1,1,3,210,0,0,0,0,-1,0,0,1\r\n"
    "1,2,3\r\n"
    "\",,\"\r\n\",GET,\"\r\n"
    "\",,\"\r\n\",LAMP,\"\r\n"
    "0,0,0,0,0,0,0,0\r\n2,0,0,0,0,0,128,1\r\n"
    "\"YOU\"\r\n\"Hello, world\"\r\n"
    "\" lamp\",1,1,2\r\n"
    "\",,\"\r\n"
    "\",,\"\r\n"
    "1,0,5\r\n"
    "7,8\r\n";

inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace yarn::test
