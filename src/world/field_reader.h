#pragma once
// The database's field syntax, shared by the loader and the saved-game reader:
// fields separated by commas or line ends (CR, with an LF right after it
// skipped), blanks before a field skipped, quoted strings taken as written.
#include <cstdint>
#include <string>
#include <string_view>

namespace yarn {

enum class FieldError { None, EndOfFile, OutOfRange, Malformed };

class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}
  // A number field: an optional minus sign and decimal digits, 16-bit.
  FieldError ReadNumber(int16_t& value);
  // A string field, quoted or not, at most 255 characters, NULs dropped.
  FieldError ReadString(std::string& value);
  // On an error the position stays at the start of the failing field.
  // Line number (from 1) of the reading position, for messages.
  int Line() const;
  bool AtEnd() const;

 private:
  void SkipBlanks();
  void SkipLineEnd();
  void SkipSeparator();
  static void Keep(std::string& value, std::string_view part, bool dropLineFeeds);

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace yarn
