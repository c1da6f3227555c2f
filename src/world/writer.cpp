// The database writer, the inverse of the loader: the same records in the
// same order, laid out like a hand-written database (the header's numbers on
// one line, sixteen action words a line, one text, room, item or overlay a
// line), every line ending in CR LF.
#include "world/writer.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace yarn {

namespace {

constexpr char kQuote = '"';
constexpr int kNumbersPerLine = 16;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

class DatabaseText {
 public:
  std::string out;

  void Number(int16_t value) {
    Separate();
    std::array<char, 8> digits{};
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    (void)ec;
    out.append(digits.data(), end);
  }

  void Text(std::string_view text) {
    Separate();
    if (!CanWriteText(text)) {
      out.push_back(kQuote);
      for (char c : text.substr(0, kMaxTextLength)) {
        if (c == '\0') continue;
        out.push_back(c == kQuote ? '`' : c);
      }
      out.push_back(kQuote);
    } else if (text.find(kQuote) != std::string_view::npos) {
      out.append(text);
    } else {
      out.push_back(kQuote);
      out.append(text);
      out.push_back(kQuote);
    }
  }

  void EndLine() {
    if (!lineStart_) out += "\r\n";
    lineStart_ = true;
  }

  // Sixteen numbers a line.
  template <size_t N>
  void Numbers(const std::array<int16_t, N>& values, int last) {
    for (int i = 0; i <= last; ++i) {
      Number(values[static_cast<size_t>(i)]);
      if ((i + 1) % kNumbersPerLine == 0) EndLine();
    }
    EndLine();
  }

  // A text table, one text a line.
  void Texts(const AdventureDatabase& db, TextTableId id) {
    const std::span<const std::string> texts = db.Texts(id);
    for (int i = 0; i <= db.LastText(id); ++i) {
      Text(texts[static_cast<size_t>(i)]);
      EndLine();
    }
  }

 private:
  void Separate() {
    if (!lineStart_) out.push_back(',');
    lineStart_ = false;
  }
  bool lineStart_ = true;
};

// The last index written of a table: the header's value, kept inside the
// table, so that a world built in code cannot make the writer read past it.
}  // namespace

bool CanWriteText(std::string_view text) {
  if (text.size() > static_cast<size_t>(kMaxTextLength)) return false;
  if (text.find('\0') != std::string_view::npos) return false;
  if (text.find(kQuote) == std::string_view::npos) return true;
  // Unquoted: the field must end where the text ends and keep all of it.
  if (text.find_first_of(",\r\n") != std::string_view::npos) return false;
  return text.front() != kQuote && !IsBlank(text.front()) && !IsBlank(text.back());
}

std::string WriteDatabase(const World& world) {
  const AdventureDatabase& db = world.db;
  const GameState& state = world.state;
  const DatabaseHeader& h = db.header;
  DatabaseText file;

  file.Text(h.DatabaseId);
  file.EndLine();
  for (const HeaderNumber& number : kHeaderNumbers) file.Number(h.*number.member);
  file.EndLine();

  file.Numbers(db.ActionTable, LastIndex(h.MaxActionWord, kActionTableCapacity));
  file.Texts(db, TextTableId::Verbs);
  file.Texts(db, TextTableId::Nouns);
  for (int i = 0; i <= LastIndex(h.MaxRoom, kRoomCapacity); ++i) {
    for (int16_t value : state.RoomTable[static_cast<size_t>(i)]) file.Number(value);
    file.EndLine();
  }
  file.Texts(db, TextTableId::Messages);
  for (int i = 0; i <= LastIndex(h.MaxItem, kItemCapacity); ++i) {
    const auto item = static_cast<size_t>(i);
    file.Text(db.ItemName[item]);
    file.Number(state.ItemLocation[item]);
    file.Number(db.ItemNoun[item]);
    file.Number(state.ItemFlags[item]);
    file.EndLine();
  }
  file.Texts(db, TextTableId::Adverbs);
  file.Texts(db, TextTableId::Prepositions);
  file.Texts(db, TextTableId::Substitutions);
  for (int i = 0; i <= LastIndex(h.MaxPictureOverlay, kOverlayCapacity); ++i) {
    const PictureOverlay& overlay = db.PictureOverlays[static_cast<size_t>(i)];
    file.Number(overlay.room);
    file.Number(overlay.item);
    file.Number(overlay.picture);
    file.EndLine();
  }
  file.Numbers(db.SpareValues, LastIndex(h.MaxSpareValue, kSpareValueCapacity));
  return std::move(file.out);
}

}  // namespace yarn
