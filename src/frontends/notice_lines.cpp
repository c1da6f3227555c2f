// Breaking a notice into the lines of a front-end's bottom rows.
#include "frontends/notice_lines.h"

namespace yarn {

size_t WrapNotice(std::string_view text, size_t width, NoticeLines& lines) {
  size_t count = 0;
  if (width == 0) return 0;
  while (count < lines.size()) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    size_t length = text.size();
    if (length > width) {
      // The last blank that leaves the line within the width, else a cut.
      const size_t blank = text.rfind(' ', width);
      length = blank != std::string_view::npos && blank > 0 ? blank : width;
    }
    std::string_view line = text.substr(0, length);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines[count++] = line;
    text.remove_prefix(length);
  }
  return count;
}

}  // namespace yarn
