#pragma once
// A notice or a question shown on a front-end's bottom rows (a save that
// failed and why, "Quit without saving?"): the text broken at blanks into a
// few lines of the screen's width.
#include <array>
#include <cstddef>
#include <string_view>

namespace yarn {

inline constexpr size_t kMaxNoticeLines = 3;
using NoticeLines = std::array<std::string_view, kMaxNoticeLines>;

// Breaks `text` into at most kMaxNoticeLines lines of at most `width`
// characters, at blanks where it can (a longer word is cut); what does not
// fit in the last line is left out. Returns the number of lines.
size_t WrapNotice(std::string_view text, size_t width, NoticeLines& lines);

}  // namespace yarn
