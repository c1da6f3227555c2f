// The database loader: the header, then tables 2 to 12 in file order, each
// entry field by field. Every failure names the record, the entry and the
// line, so a broken database can be mended by hand.
#include "world/loader.h"

#include <array>
#include <memory>
#include <string>

#include "util/int16.h"
#include "world/field_reader.h"

namespace yarn {

// Reads fields and remembers where it is, for the error message.
class RecordReader {
 public:
  RecordReader(std::string_view text, DatabaseError& error) : reader_(text), error_(error) {}

  void Record(const char* name) {
    record_ = name;
    entry_ = -1;
    field_ = 0;
  }
  // `field` counts from 1 inside a record of several fields; 0 for none.
  void At(int entry, int field = 0) {
    entry_ = entry;
    field_ = field;
  }
  bool Number(int16_t& value) { return Check(reader_.ReadNumber(value)); }
  bool Text(std::string& value) { return Check(reader_.ReadString(value)); }

  bool Fail(std::string_view reason) {
    error_ = DatabaseError{record_, entry_, field_, reader_.Line(), std::string(reason)};
    return false;
  }

 private:
  bool Check(FieldError e) {
    switch (e) {
      case FieldError::None:
        return true;
      case FieldError::EndOfFile:
        return Fail("the file ends before all fields are read");
      case FieldError::OutOfRange:
        return Fail("number outside -32768..32767");
      case FieldError::Malformed:
        return Fail("malformed number");
    }
    return Fail("unreadable field");
  }

  FieldReader reader_;
  DatabaseError& error_;
  const char* record_ = "";
  int entry_ = -1;
  int field_ = 0;
};

namespace {

void ClearTexts(std::span<std::string> texts) {
  for (std::string& text : texts) text.clear();
}

// Empties every table the file fills, so that nothing of an earlier load
// lingers beyond the new table ends, and fills the built-in direction words.
void ResetTables(World& world) {
  AdventureDatabase& db = world.db;
  db.header = DatabaseHeader{};
  db.ActionTable.fill(0);
  for (const TextTable& table : kTextTables) ClearTexts(db.Texts(table.id));
  ClearTexts(db.ItemName);
  db.ItemNoun.fill(0);
  db.PictureOverlays.fill(PictureOverlay{});
  db.SpareValues.fill(0);
  for (size_t d = 0; d < kDirectionWords.size(); ++d) db.DirectionNames[d] = kDirectionWords[d];
  world.state.ItemLocation.fill(0);
  world.state.ItemFlags.fill(0);
  for (auto& room : world.state.RoomTable) room.fill(0);
}

bool ReadHeader(RecordReader& r, DatabaseHeader& header) {
  r.Record("header");
  r.At(-1, 1);
  if (!r.Text(header.DatabaseId)) return false;
  int field = 2;
  for (const HeaderNumber& number : kHeaderNumbers) {
    r.At(-1, field++);
    int16_t& value = header.*number.member;
    if (!r.Number(value)) return false;
    if (number.capacity == 0) continue;
    // Refused here rather than trusted: a table end beyond its capacity
    // would have the loader write past the table.
    if (value < -1 || value >= number.capacity) {
      std::string reason = "table end " + std::to_string(value);
      reason += " outside -1..";
      reason += std::to_string(number.capacity - 1);
      return r.Fail(reason);
    }
  }
  return true;
}

bool ReadTexts(RecordReader& r, AdventureDatabase& db, TextTableId id) {
  const std::span<std::string> texts = db.Texts(id);
  r.Record(TextTableOf(id).record);
  for (int i = 0; i <= db.LastText(id); ++i) {
    r.At(i);
    if (!r.Text(texts[static_cast<size_t>(i)])) return false;
  }
  return true;
}

template <size_t N>
bool ReadNumbers(RecordReader& r, const char* name, std::array<int16_t, N>& numbers, int last) {
  r.Record(name);
  for (int i = 0; i <= last; ++i) {
    r.At(i);
    if (!r.Number(numbers[static_cast<size_t>(i)])) return false;
  }
  return true;
}

// Tables 2 to 12; the header has been read and its table ends checked.
bool ReadTables(RecordReader& r, World& world) {
  AdventureDatabase& db = world.db;
  GameState& state = world.state;
  const DatabaseHeader& h = db.header;

  if (!ReadNumbers(r, "action table", db.ActionTable, h.MaxActionWord)) return false;
  if (!ReadTexts(r, db, TextTableId::Verbs)) return false;
  if (!ReadTexts(r, db, TextTableId::Nouns)) return false;

  r.Record("rooms");
  for (int i = 0; i <= h.MaxRoom; ++i) {
    auto& room = state.RoomTable[static_cast<size_t>(i)];
    for (int column = 0; column < kRoomColumns; ++column) {
      r.At(i, column + 1);
      if (!r.Number(room[static_cast<size_t>(column)])) return false;
    }
  }

  if (!ReadTexts(r, db, TextTableId::Messages)) return false;

  r.Record("items");
  for (int i = 0; i <= h.MaxItem; ++i) {
    const auto item = static_cast<size_t>(i);
    r.At(i, 1);
    if (!r.Text(db.ItemName[item])) return false;
    r.At(i, 2);
    if (!r.Number(state.ItemLocation[item])) return false;
    r.At(i, 3);
    if (!r.Number(db.ItemNoun[item])) return false;
    r.At(i, 4);
    if (!r.Number(state.ItemFlags[item])) return false;
  }

  if (!ReadTexts(r, db, TextTableId::Adverbs)) return false;
  if (!ReadTexts(r, db, TextTableId::Prepositions)) return false;
  if (!ReadTexts(r, db, TextTableId::Substitutions)) return false;

  r.Record("picture overlays");
  for (int i = 0; i <= h.MaxPictureOverlay; ++i) {
    PictureOverlay& overlay = db.PictureOverlays[static_cast<size_t>(i)];
    r.At(i, 1);
    if (!r.Number(overlay.room)) return false;
    r.At(i, 2);
    if (!r.Number(overlay.item)) return false;
    r.At(i, 3);
    if (!r.Number(overlay.picture)) return false;
  }

  return ReadNumbers(r, "spare values", db.SpareValues, h.MaxSpareValue);
}

}  // namespace

// The version times 100 as a decimal number without trailing zeros or a
// leading zero, a blank (or minus sign) before it and a blank after it:
// 210 gives " 2.1 ", 50 gives " .5 ", 100 gives " 1 ".
void AppendVersionText(std::string& out, int16_t version) {
  const int magnitude = version < 0 ? -version : version;
  const int whole = magnitude / 100;
  int hundredths = magnitude % 100;
  out.push_back(version < 0 ? '-' : ' ');
  if (whole != 0 || hundredths == 0) {
    const size_t at = out.size();
    AppendNumberText(out, whole);
    out.erase(at, 1);  // the sign position is already written
  }
  if (hundredths != 0) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + hundredths / 10));
    if (hundredths % 10 != 0) out.push_back(static_cast<char>('0' + hundredths % 10));
  }
  out.push_back(' ');
}

// "YRN", the last two characters of the number text of AdventureNumber + 100
// (adventure 5 gives "05"), or "??" for adventure 99, then "?.DAT".
std::string DatabasePattern(int16_t adventure) {
  std::string pattern = "YRN";
  if (adventure == 99) {
    pattern += "??";
  } else {
    const std::string number = NumberText(static_cast<long>(adventure) + 100);
    pattern += number.substr(number.size() - 2);
  }
  pattern += "?.DAT";
  return pattern;
}

DatabaseParser::DatabaseParser(std::string_view text, World& world)
    : world_(world), reader_(std::make_unique<RecordReader>(text, error_)) {
  ResetTables(world);
}

DatabaseParser::~DatabaseParser() = default;

bool DatabaseParser::ReadHeader() {
  return yarn::ReadHeader(*reader_, world_.db.header);
}

bool DatabaseParser::ReadTables() {
  return yarn::ReadTables(*reader_, world_);
}

std::string DatabaseError::Text() const {
  std::string text = record;
  if (entry >= 0) {
    text += ", entry";
    AppendNumberText(text, entry);
  }
  if (field > 0) {
    text += ", field";
    AppendNumberText(text, field);
  }
  text += ", line";
  AppendNumberText(text, line);
  text += ": ";
  text += reason;
  return text;
}

bool ParseDatabase(std::string_view text, World& world, DatabaseError& error) {
  DatabaseParser parser(text, world);
  const bool ok = parser.ReadHeader() && parser.ReadTables();
  if (!ok) error = parser.Error();
  return ok;
}

}  // namespace yarn
