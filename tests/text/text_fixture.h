#pragma once
// Helpers shared by the text-output tests: reading the screen back and
// placing the cursor.
#include <string>

#include "support/scripted_platform.h"
#include "support/text_helpers.h"

namespace yarn::test {

// Rows first..last as one paragraph: the trimmed rows joined by one blank,
// which gives back text that was wrapped between words.
inline std::string Paragraph(const Screen& screen, int first, int last) {
  std::string text;
  for (int row = first; row <= last; ++row) {
    std::string line = Trimmed(screen, row);
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

struct Cursor {
  int row;
  int column;
  bool operator==(const Cursor&) const = default;
};

inline Cursor CursorOf(const Screen& screen) {
  return {screen.Row(), screen.Column()};
}

inline std::ostream& operator<<(std::ostream& os, const Cursor& c) {
  return os << "(" << c.row << "," << c.column << ")";
}

}  // namespace yarn::test
