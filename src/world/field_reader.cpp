// The field syntax of database and saved-game files. A field is followed by
// its separator: a comma, or a line end (CR, with an LF right after it
// skipped). After a number or a closing double quote, blanks come first, so
// a saved game's line " 5 " CR LF is one field. A bare LF is treated as a
// blank between fields and dropped inside unquoted strings; a NUL is dropped
// everywhere.
#include "world/field_reader.h"

#include <algorithm>

#include "world/world.h"

namespace yarn {

namespace {

constexpr char kQuote = '"';
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kNul = '\0';

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

void FieldReader::SkipBlanks() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (!IsBlank(c) && c != kLF && c != kNul) return;
    ++pos_;
  }
}

void FieldReader::SkipLineEnd() {
  // pos_ is on a CR.
  ++pos_;
  if (pos_ < text_.size() && text_[pos_] == kLF) ++pos_;
}

void FieldReader::SkipSeparator() {
  SkipBlanks();
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == ',') {
    ++pos_;
  } else if (text_[pos_] == kCR) {
    SkipLineEnd();
  }
  // Anything else begins the next field.
}

FieldError FieldReader::ReadNumber(int16_t& value) {
  // Nearly every number of a database is one to four digits and then its
  // comma or line end: read at once what the rules below would read alike.
  {
    size_t p = pos_;
    int read = 0;
    while (p < text_.size() && p - pos_ < 5 && text_[p] >= '0' && text_[p] <= '9')
      read = read * 10 + (text_[p++] - '0');
    const size_t digits = p - pos_;
    if (digits > 0 && digits < 5 && p < text_.size() && (text_[p] == ',' || text_[p] == kCR)) {
      value = static_cast<int16_t>(read);
      pos_ = p;
      if (text_[p] == ',') {
        ++pos_;
      } else {
        SkipLineEnd();
      }
      return FieldError::None;
    }
  }
  SkipBlanks();
  if (pos_ >= text_.size()) return FieldError::EndOfFile;
  const size_t start = pos_;
  size_t p = pos_;
  bool negative = false;
  if (text_[p] == '-') {
    negative = true;
    ++p;
  }
  // The magnitude is kept just past the largest allowed one, so that any
  // number of digits cannot overflow.
  long magnitude = 0;
  int digits = 0;
  for (; p < text_.size(); ++p) {
    char c = text_[p];
    if (c == kNul) continue;
    if (c < '0' || c > '9') break;
    ++digits;
    if (magnitude <= 32768) magnitude = magnitude * 10 + (c - '0');
  }
  const bool ended =
      p >= text_.size() || IsBlank(text_[p]) || text_[p] == ',' || text_[p] == kCR || text_[p] == kLF;
  if (digits == 0 || !ended) {
    pos_ = start;
    return FieldError::Malformed;
  }
  if (magnitude > (negative ? 32768 : 32767)) {
    pos_ = start;
    return FieldError::OutOfRange;
  }
  value = static_cast<int16_t>(negative ? -magnitude : magnitude);
  pos_ = p;
  SkipSeparator();
  return FieldError::None;
}

// Appends `part` to `value` without NULs (and without LFs when asked), up to
// the field's 255 characters.
void FieldReader::Keep(std::string& value, std::string_view part, bool dropLineFeeds) {
  const auto room = [&value] { return static_cast<size_t>(kMaxTextLength) - value.size(); };
  while (!part.empty() && room() > 0) {
    const size_t cut = dropLineFeeds ? part.find_first_of(std::string_view("\0\n", 2)) : part.find(kNul);
    const std::string_view run = part.substr(0, cut);
    value.append(run.substr(0, room()));
    if (cut == std::string_view::npos) return;
    part.remove_prefix(cut + 1);
  }
}

FieldError FieldReader::ReadString(std::string& value) {
  SkipBlanks();
  if (pos_ >= text_.size()) return FieldError::EndOfFile;
  value.clear();

  if (text_[pos_] == kQuote) {
    const size_t close = text_.find(kQuote, pos_ + 1);
    if (close == std::string_view::npos) return FieldError::EndOfFile;
    Keep(value, text_.substr(pos_ + 1, close - pos_ - 1), false);
    pos_ = close + 1;
    SkipSeparator();
    return FieldError::None;
  }

  const size_t end = std::min(text_.find_first_of(",\r", pos_), text_.size());
  Keep(value, text_.substr(pos_, end - pos_), true);
  pos_ = end;
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else {
      SkipLineEnd();
    }
  }
  while (!value.empty() && IsBlank(value.back())) value.pop_back();
  return FieldError::None;
}

int FieldReader::Line() const {
  // At the end of a text that ends with a line end, the last line is meant,
  // not the empty one after it.
  size_t end = pos_ < text_.size() ? pos_ : text_.size();
  if (end == text_.size()) {
    while (end > 0 && (text_[end - 1] == kCR || text_[end - 1] == kLF)) --end;
  }
  int line = 1;
  for (size_t p = 0; p < end; ++p) {
    if (text_[p] == kLF || (text_[p] == kCR && (p + 1 >= text_.size() || text_[p + 1] != kLF))) ++line;
  }
  return line;
}

bool FieldReader::AtEnd() const {
  return pos_ >= text_.size();
}

}  // namespace yarn
