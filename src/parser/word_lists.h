#pragma once
// Word-list tests shared by the parser's stages. A word list is a text of
// comma-enclosed words such as ",TAKE,GET,GRAB,"; a word belongs to it when a
// comma, the word and a comma occur in it. Nothing here allocates.
#include <string_view>

namespace yarn {

// The parser's own word lists.
inline constexpr std::string_view kPronounWords = ",IT,HIM,HER,THEM,";
inline constexpr std::string_view kRepetitionWords = ",AGAIN,REPEAT,CONTINUE,";
inline constexpr std::string_view kUseWords = ",WITH,USE,USING,";

// True when `list` holds a comma, `word` and `close` in a row. With `close`
// '#' this finds the partial names of a noun entry.
inline bool ListHasWord(std::string_view list, std::string_view word, char close = ',') {
  for (size_t p = list.find(word, 1); p != std::string_view::npos; p = list.find(word, p + 1)) {
    const size_t after = p + word.size();
    if (list[p - 1] == ',' && after < list.size() && list[after] == close) return true;
  }
  return false;
}

// True when `word` stands in `text` as a whole word: with a blank or the end
// of the text on each side.
inline bool HoldsWholeWord(std::string_view text, std::string_view word) {
  for (size_t p = text.find(word); p != std::string_view::npos; p = text.find(word, p + 1)) {
    const size_t after = p + word.size();
    if ((p == 0 || text[p - 1] == ' ') && (after == text.size() || text[after] == ' ')) return true;
  }
  return false;
}

}  // namespace yarn
