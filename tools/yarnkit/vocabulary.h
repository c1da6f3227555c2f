#pragma once
// Helpers on the texts of the world: word-list entries (comma-enclosed
// synonym lists), source-language quoting of texts, and the names the
// language gives the interpreter's own flags and variables.
#include <string>
#include <string_view>
#include <vector>

#include "world/builtin_names.h"
#include "world/world.h"

namespace yarnkit {

// The elements of a comma-enclosed entry: ",TAKE,GET," gives TAKE and GET.
// Empty for a text that does not begin and end with a comma.
std::vector<std::string> WordElements(std::string_view entry);
// ",A,B," from the elements; ",," for none.
std::string JoinWordElements(const std::vector<std::string>& words);
// The first element that is a plain synonym (not a partial name, not "*").
std::string FirstSynonym(std::string_view entry);

// True when `word` can stand as a bare word in a word list: no lower-case
// letter, no blank or control character, none of the characters that end a
// word in the source, not beginning with "#" or "$".
bool IsListWord(std::string_view word);
// A word that can also name its entry in an entry or an argument: a list
// word that is not a number.
bool IsReferenceWord(std::string_view word);
bool IsNumberText(std::string_view text);
bool IsIdentifier(std::string_view text);

// The first entry from `from` to `last` that holds ",word,"; -1 when none.
template <typename Table>
int FindWordEntry(const Table& table, int last, std::string_view word, int from) {
  std::string key = ",";
  key += word;
  key += ',';
  for (int i = from; i <= last && i < static_cast<int>(table.size()); ++i)
    if (table[static_cast<size_t>(i)].find(key) != std::string::npos) return i;
  return -1;
}

// A text as a source literal: "..." with "" for a double quote, control
// characters as chr N joined with +, codes 128..254 as the characters the
// screen shows for them.
std::string QuoteText(std::string_view text);
// The screen shows codes 128..254 as the PC's text screen does (code page
// 437): the code of a character with an exact equivalent there, or -1.
int ScreenCodeOf(char32_t cp);
// A character as UTF-8.
std::string Utf8(char32_t cp);
// A text of the screen's codes as UTF-8, as the screen shows it (control
// codes as they are).
std::string ScreenTextUtf8(std::string_view text);

// A name made from a text: lower-case letters and digits of its first words
// joined by "_", empty when nothing usable is left.
std::string NameFromText(std::string_view text);

// The interpreter's own flags and variables by name: the world's table.
using yarn::BuiltinFlags;
using yarn::BuiltinName;
using yarn::BuiltinNames;
using yarn::BuiltinVars;

struct ReservedHeaderField {
  std::string keyword;
  int16_t yarn::DatabaseHeader::*member;
};
// The header's numbers that are neither a table end nor a named setting, in
// file order, with the statements that set them: the header list's
// HeaderReservedN is written "headerN".
const std::vector<ReservedHeaderField>& ReservedHeaderFields();
// The member a "headerN" statement sets; null for any other keyword.
int16_t yarn::DatabaseHeader::*ReservedHeaderMember(std::string_view keyword);

}  // namespace yarnkit
