// Tests of the database field reader: numbers, quoted and bare texts, lines.
#include "world/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yarn {
namespace {

// One field per letter of `kinds` ('n' number, 's' string); the values read
// are joined with '|', numbers in decimal; reading stops at the first error.
struct Read {
  std::string text;
  std::string kinds;
  std::string values;
  FieldError error = FieldError::None;
};

std::string ReadAll(std::string_view text, std::string_view kinds, FieldError& error) {
  FieldReader reader(text);
  std::string joined;
  error = FieldError::None;
  bool first = true;
  for (char kind : kinds) {
    std::string value;
    if (kind == 'n') {
      int16_t number = 0;
      error = reader.ReadNumber(number);
      value = std::to_string(number);
    } else {
      error = reader.ReadString(value);
    }
    if (error != FieldError::None) break;
    if (!first) joined += '|';
    first = false;
    joined += value;
  }
  return joined;
}

TEST(FieldReaderTest, ReadsFieldsAsTheLoaderAndSavedGamesNeed) {
  using namespace std::string_literals;
  const std::string longText(300, 'x');
  const std::vector<Read> cases = {
      // Numbers: commas, line ends, blanks around them, the 16-bit range.
      {"1,-2,3", "nnn", "1|-2|3"},
      {" 5 \r\n-5 \r\n", "nn", "5|-5"},
      {"5 6,7", "nnn", "5|6|7"},
      {"1\r\n2\r3", "nnn", "1|2|3"},
      {"1\n2", "nn", "1|2"},
      {"32767,-32768,007", "nnn", "32767|-32768|7"},
      {"32768", "n", "", FieldError::OutOfRange},
      {"-32769", "n", "", FieldError::OutOfRange},
      {"99999999999999999999", "n", "", FieldError::OutOfRange},
      {"12a", "n", "", FieldError::Malformed},
      {"-", "n", "", FieldError::Malformed},
      {"+5", "n", "", FieldError::Malformed},
      {"1,,2", "nnn", "1", FieldError::Malformed},
      {"\"5\"", "n", "", FieldError::Malformed},
      {"1,", "nn", "1", FieldError::EndOfFile},
      {"", "n", "", FieldError::EndOfFile},
      // Unquoted strings: leading blanks and tabs skipped, trailing blanks
      // removed, inner blanks kept, a lone LF dropped, CR LF a line end.
      {"  two words  ,next", "ss", "two words|next"},
      {"\tTAB\r\nline", "ss", "TAB|line"},
      {"a\nb,c", "ss", "ab|c"},
      {"an unquoted, comma", "ss", "an unquoted|comma"},
      {",\r\n", "ss", "|"},
      {"last", "s", "last"},
      // Quoted strings: taken exactly, commas, blanks and line ends inside;
      // blanks after the closing quote and one separator skipped.
      {"\" lead, and trail \" ,x", "ss", " lead, and trail |x"},
      {"\"two\r\nlines\"\r\n\"\"", "ss", "two\r\nlines|"},
      {"\"a\"b,c", "sss", "a|b|c"},
      {"\"never closed", "s", "", FieldError::EndOfFile},
      // NULs dropped everywhere; the first 255 characters kept.
      {"a\0b,\"c\0d\",1\0"
       "2"s,
       "ssn", "ab|cd|12"},
      {longText + ",y", "ss", longText.substr(0, 255) + "|y"},
      {"\"" + longText + "\",y", "ss", longText.substr(0, 255) + "|y"},
      // Mixed, as a database record.
      {"\"brass lamp\",1,1,2\r\n", "snnn", "brass lamp|1|1|2"},
  };
  for (const Read& c : cases) {
    FieldError error;
    std::string values = ReadAll(c.text, c.kinds, error);
    EXPECT_EQ(values, c.values) << "text: " << c.text;
    EXPECT_EQ(error, c.error) << "text: " << c.text;
  }
}

TEST(FieldReaderTest, LineNamesTheFailingField) {
  struct Case {
    std::string text;
    int fields;  // numbers read successfully before the failing one
    int line;
  };
  const std::vector<Case> cases = {
      {"1\r\n2\r\nx", 2, 3},   // malformed, on the third line
      {"1\r\n2\r\n", 2, 2},    // end of file: the last line, not the one after
      {"1\n2\n3\nbad", 3, 4},  // LF line ends count too
      {"1,2,\r\n3", 2, 1},     // the empty field before the line end
      {"1\r\n 99999", 1, 2},   // out of range, after its blank
  };
  FieldReader first("");
  EXPECT_EQ(first.Line(), 1);
  for (const Case& c : cases) {
    FieldReader reader(c.text);
    int16_t value = 0;
    for (int i = 0; i < c.fields; ++i) ASSERT_EQ(reader.ReadNumber(value), FieldError::None) << c.text;
    EXPECT_NE(reader.ReadNumber(value), FieldError::None) << c.text;
    EXPECT_EQ(reader.Line(), c.line) << c.text;
  }
}

}  // namespace
}  // namespace yarn
