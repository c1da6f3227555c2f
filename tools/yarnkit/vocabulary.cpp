// Word-list entries, source-language quoting and the names of the built-in
// flags and variables, for yarnkit.
#include "yarnkit/vocabulary.h"

#include <cctype>

#include "platform/cp437.h"
#include "world/world.h"

namespace yarnkit {

namespace {
// Characters that end a word in the source (see source_lexer.h).
bool BreaksWord(char c) {
  return c == '"' || c == ':' || c == ';' || c == '(' || c == ')' || c == ',' || c == '|' || c == '+' ||
         c == '=';
}
}  // namespace

std::vector<std::string> WordElements(std::string_view entry) {
  std::vector<std::string> words;
  // A lone comma has size 1 and gives no elements. So does ",,", whose inner part is empty, but an
  // empty element between others is kept: ",A,,B," gives A, an empty text and B.
  if (entry.size() < 2 || entry.front() != ',' || entry.back() != ',') return words;
  std::string_view inner = entry.substr(1, entry.size() - 2);
  if (inner.empty()) return words;
  size_t at = 0;
  while (true) {
    const size_t comma = inner.find(',', at);
    words.emplace_back(inner.substr(at, comma == std::string_view::npos ? inner.npos : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return words;
}

std::string JoinWordElements(const std::vector<std::string>& words) {
  std::string out = ",";
  for (const std::string& w : words) {
    out += w;
    out += ',';
  }
  // Without the second comma an empty list would be a lone ",", not the enclosed form ",,".
  if (words.empty()) out += ',';
  return out;
}

std::string FirstSynonym(std::string_view entry) {
  // An element with "#" anywhere in it is passed over, not only one that begins with it. The
  // result is empty when no element qualifies, so callers must test for that.
  for (const std::string& w : WordElements(entry))
    if (!w.empty() && w != "*" && w.find('#') == std::string::npos) return w;
  return {};
}

bool IsListWord(std::string_view word) {
  if (word.empty() || word.front() == '#' || word.front() == '$') return false;
  for (char c : word) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned copy keeps codes 128 and up from comparing as negative, and so below the blank.
    // Refusing the comma also keeps one word from becoming two elements once JoinWordElements has
    // written it.
    if (u <= ' ' || u == 127 || BreaksWord(c) || (c >= 'a' && c <= 'z')) return false;
  }
  return true;
}

bool IsNumberText(std::string_view text) {
  // One leading minus is allowed, but a digit must follow: for "-" the scan starts at 1, which is
  // already the end, so it is no number.
  size_t i = (!text.empty() && text.front() == '-') ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

bool IsReferenceWord(std::string_view word) {
  return IsListWord(word) && !IsNumberText(word);
}

bool IsIdentifier(std::string_view text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::string Utf8(char32_t cp) {
  std::string out;
  // The shortest form here has two bytes, so cp must be 0x80 or more. For 0xE9 the lead byte is
  // 0xC0 | 3 = 0xC3, and the shared last line adds 0x80 | 0x29 = 0xA9.
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
  return out;
}

int ScreenCodeOf(char32_t cp) {
  // The search stops before 255, the code that QuoteText writes as chr 255 and ScreenTextUtf8
  // passes through as a byte.
  for (int c = 128; c < 255; ++c)
    if (yarn::Cp437ToUnicode(static_cast<unsigned char>(c)) == cp) return c;
  return -1;
}

std::string ScreenTextUtf8(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += u < 128 || u == 255 ? std::string(1, c) : Utf8(yarn::Cp437ToUnicode(u));
  }
  return out;
}

std::string QuoteText(std::string_view text) {
  std::string out;
  bool open = false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // A code that cannot stand inside quotes closes the open literal and becomes a term of its
    // own. The letter A, code 10 and the letter B give "A" + chr 10 + "B".
    if (u < ' ' || u == 127 || u == 255) {
      if (open) out += '"';
      if (!out.empty()) out += " + ";
      out += "chr " + std::to_string(u);
      open = false;
      continue;
    }
    if (!open) {
      if (!out.empty()) out += " + ";
      out += '"';
      open = true;
    }
    if (u >= 128) {
      out += Utf8(yarn::Cp437ToUnicode(u));
      continue;
    }
    out += c;
    if (c == '"') out += '"';
  }
  if (open) out += '"';
  // Only an empty text leaves nothing written, and it still needs a literal.
  if (out.empty()) out = "\"\"";
  return out;
}

std::string NameFromText(std::string_view text) {
  std::string name;
  int words = 0;
  bool gap = false;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !name.empty()) {
        // The count rises at the start of each word after the first, so it reaches 3 at the fourth
        // word: "Take the old lamp" gives take_the_old. An apostrophe makes no gap, so "don't"
        // becomes dont.
        if (++words == 3) break;
        name += '_';
      }
      gap = false;
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (c != '\'') {
      gap = true;
    }
  }
  // The cut can fall just after a "_", which is why trailing ones are dropped next. The "n" put
  // before a leading digit comes after the cut, so such a name can have 25 characters.
  if (name.size() > 24) name.resize(24);
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front()))) name.insert(0, "n");
  return name;
}

const std::vector<ReservedHeaderField>& ReservedHeaderFields() {
  // The list is built on the first call and kept, so the returned reference stays valid.
  static const std::vector<ReservedHeaderField> fields = [] {
    constexpr std::string_view prefix = "HeaderReserved";
    std::vector<ReservedHeaderField> list;
    for (const yarn::HeaderNumber& number : yarn::kHeaderNumbers)
      if (number.name.starts_with(prefix))
        list.push_back({"header" + std::string(number.name.substr(prefix.size())), number.member});
    return list;
  }();
  return fields;
}

int16_t yarn::DatabaseHeader::*ReservedHeaderMember(std::string_view keyword) {
  for (const ReservedHeaderField& field : ReservedHeaderFields())
    if (field.keyword == keyword) return field.member;
  return nullptr;
}

}  // namespace yarnkit
