// The source map beside a database: written by the compiler, read by the
// interpreter and the kit to name source lines and names.
#include "world/source_map.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace yarn {

namespace {

// Version 1 knows one file; version 2 adds the included files.
constexpr std::string_view kFirstLine = "yarnkit source map 1";
constexpr std::string_view kFirstLineWithFiles = "yarnkit source map 2";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the fields of one line: words between blanks and whole numbers.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view Word() {
    SkipBlanks();
    size_t n = 0;
    while (n < rest_.size() && !IsBlank(rest_[n])) ++n;
    const std::string_view word = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return word;
  }
  // A number with an optional sign; false when none stands here.
  bool Number(int& value) {
    SkipBlanks();
    const char* first = rest_.data();
    const char* end = first + rest_.size();
    if (first != end && *first == '+' && end - first > 1 && first[1] != '-') ++first;
    const auto [ptr, error] = std::from_chars(first, end, value);
    if (error != std::errc{}) return false;
    rest_.remove_prefix(static_cast<size_t>(ptr - rest_.data()));
    return true;
  }
  // The rest of the line after the blanks.
  std::string_view Rest() {
    SkipBlanks();
    return rest_;
  }

 private:
  std::string_view rest_;
};

}  // namespace

SourcePlace SourceMap::PlaceOfElement(int element) const {
  // The last entry that begins at or before the element.
  auto it = std::upper_bound(entries.begin(), entries.end(), element,
                             [](int e, const EntryPlace& p) { return e < p.element; });
  if (it == entries.begin()) return {};
  return {std::prev(it)->file, std::prev(it)->line};
}

SourcePlace SourceMap::PlaceOfEntry(int entry) const {
  for (const EntryPlace& p : entries)
    if (p.entry == entry) return {p.file, p.line};
  return {};
}

const std::string& SourceMap::FileName(int file) const {
  static const std::string kNone;
  if (file == 0) return source;
  if (file < 0 || static_cast<size_t>(file) > includes.size()) return kNone;
  return includes[static_cast<size_t>(file) - 1];
}

std::string SourceMap::Place(SourcePlace place) const {
  const std::string& file = FileName(place.file);
  if (place.line <= 0 || file.empty()) return {};
  return file + ":" + std::to_string(place.line);
}

std::string DatabaseStamp(std::string_view bytes) {
  // FNV-1a, 64 bits: enough to tell builds of a game apart.
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up would sign-extend where char is signed, and the stamp
    // would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%zu %016llx", bytes.size(), static_cast<unsigned long long>(hash));
  return text;
}

bool SourceMapFits(const SourceMap& map, std::string_view databaseBytes) {
  return map.database.empty() || map.database == DatabaseStamp(databaseBytes);
}

std::string SourceMapName(std::string_view databaseName) {
  std::string name(databaseName);
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of('/');
  // A dot counts only after the last slash, so "games.v1/YRN01A" keeps its directory and becomes
  // "games.v1/YRN01A.MAP".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  return name + ".MAP";
}

std::string WriteSourceMap(const SourceMap& map) {
  // A map of one file keeps the first version's form, which every reader knows.
  const bool files =
      !map.includes.empty() || std::any_of(map.entries.begin(), map.entries.end(),
                                           [](const SourceMap::EntryPlace& p) { return p.file != 0; });
  std::string out(files ? kFirstLineWithFiles : kFirstLine);
  out += "\nsource " + map.source + "\n";
  for (size_t i = 0; i < map.includes.size(); ++i)
    out += "file " + std::to_string(i + 1) + " " + map.includes[i] + "\n";
  if (!map.database.empty()) out += "database " + map.database + "\n";
  for (const SourceMap::EntryPlace& p : map.entries) {
    out +=
        "entry " + std::to_string(p.entry) + " " + std::to_string(p.element) + " " + std::to_string(p.line);
    if (p.file != 0) out += " " + std::to_string(p.file);
    out += "\n";
  }
  auto names = [&](const char* kind, const std::map<int, std::string>& table) {
    for (const auto& [number, name] : table)
      out += std::string(kind) + " " + std::to_string(number) + " " + name + "\n";
  };
  names("room", map.rooms);
  names("item", map.items);
  names("message", map.messages);
  names("flag", map.flags);
  names("var", map.vars);
  return out;
}

bool ParseSourceMap(std::string_view text, SourceMap& map) {
  map = SourceMap{};
  auto nextLine = [&text]() {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
  };
  if (text.empty()) return false;
  const std::string_view first = nextLine();
  if (first != kFirstLine && first != kFirstLineWithFiles) return false;
  while (!text.empty()) {
    Fields fields(nextLine());
    const std::string_view kind = fields.Word();
    if (kind == "source") {
      map.source = fields.Rest();
      continue;
    }
    if (kind == "database") {
      map.database = fields.Rest();
      continue;
    }
    if (kind == "file") {
      // Numbered from 1 in order; a line out of order is passed over.
      int number = 0;
      if (fields.Number(number) && number == static_cast<int>(map.includes.size()) + 1)
        map.includes.emplace_back(fields.Rest());
      continue;
    }
    if (kind == "entry") {
      // The file number is left out for the main file (and in version 1).
      SourceMap::EntryPlace p;
      if (fields.Number(p.entry) && fields.Number(p.element) && fields.Number(p.line)) {
        if (!fields.Number(p.file)) p.file = 0;
        map.entries.push_back(p);
      }
      continue;
    }
    int number = 0;
    if (!fields.Number(number)) continue;
    const std::string_view name = fields.Word();
    if (name.empty()) continue;
    std::map<int, std::string>* table = kind == "room"      ? &map.rooms
                                        : kind == "item"    ? &map.items
                                        : kind == "message" ? &map.messages
                                        : kind == "flag"    ? &map.flags
                                        : kind == "var"     ? &map.vars
                                                            : nullptr;
    if (table != nullptr) (*table)[number] = std::string(name);
  }
  std::sort(
      map.entries.begin(), map.entries.end(),
      [](const SourceMap::EntryPlace& a, const SourceMap::EntryPlace& b) { return a.element < b.element; });
  return true;
}

}  // namespace yarn
