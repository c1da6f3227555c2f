// yarnkit dump: a readable listing of a whole database.
#include "yarnkit/dump.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "engine/encoding.h"
#include "yarnkit/entry_model.h"
#include "yarnkit/entry_text.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

using yarn::World;

// Numbers, each followed by what it stands for in this database.
class DumpNamer : public ArgNamer {
 public:
  // Holds only a reference, so the World must outlive the namer; DumpDatabase creates and uses it
  // within one call.
  explicit DumpNamer(const World& w) : w_(w) {}

  std::string Verb(int v) const override { return Word(yarn::TextTableId::Verbs, v); }
  std::string Noun(int n) const override { return Word(yarn::TextTableId::Nouns, n); }
  std::string Prep(int v) const override { return Word(yarn::TextTableId::Prepositions, v); }
  std::string Adverb(int v) const override { return Word(yarn::TextTableId::Adverbs, v); }
  // The code is turned into a message index first, so the bounds check in Message applies to the
  // index and not to the code.
  std::string Say(int code) const override { return Message(yarn::MessageOfCode(code)); }
  std::string VerbNumber(int v) const override { return Verb(v); }
  std::string NounNumber(int n) const override { return Noun(n); }

  std::string NounArgument(int n) const override { return Noun(n); }
  std::string Item(int i) const override {
    // The check has to come before the cast to size_t and the lookup. A bad number is still
    // printed with a remark, so one broken reference doesn't stop the listing.
    if (!w_.ValidItem(i)) return std::to_string(i) + " (no such item)";
    return std::to_string(i) + " " + QuoteText(w_.db.ItemName[static_cast<size_t>(i)]);
  }
  std::string Room(int r) const override {
    // Room 0 gets no "no such room" remark even when ValidRoom rejects it; any other rejected
    // number does.
    if (!w_.ValidRoom(r)) return std::to_string(r) + (r == 0 ? "" : " (no such room)");
    const std::string* text = w_.RoomDescriptionText(r);
    if (text == nullptr || text->empty()) return std::to_string(r);
    return std::to_string(r) + " " + QuoteText(*text);
  }
  // Takes a message index, not a code. Say, DescriptionCode and MessageCode convert their codes
  // before calling it.
  std::string Message(int index) const {
    if (!w_.ValidMessage(index)) return std::to_string(index) + " (no such message)";
    return std::to_string(index) + " " + QuoteText(w_.db.Messages[static_cast<size_t>(index)]);
  }
  std::string DescriptionCode(int code) const override {
    const int index = yarn::MessageOfDescription(code);
    // A negative index means the code names no description. It is caught here so that the listing
    // says so, instead of Message reporting a missing message.
    if (index < 0) return "code " + std::to_string(code) + " (not a description code)";
    return "code " + std::to_string(code) + " = message " + Message(index);
  }
  std::string MessageCode(int code) const override {
    return "code " + std::to_string(code) + " = message " + Message(yarn::MessageOfCode(code));
  }
  // Shared by the four vocabulary lookups. LastText is the last valid index, inclusive; for a
  // table with no entries it is negative, so every value is reported as having no entry.
  std::string Word(yarn::TextTableId table, int value) const {
    if (value < 0 || value > w_.db.LastText(table)) return std::to_string(value) + " (no such entry)";
    const std::string first = FirstSynonym(w_.db.Texts(table)[static_cast<size_t>(value)]);
    // An entry whose first synonym is empty is shown as the bare number, without empty
    // parentheses.
    return first.empty() ? std::to_string(value) : std::to_string(value) + " (" + first + ")";
  }
  std::string Builtin(BuiltinNames names, int value) const override {
    if (const std::string_view name = yarn::BuiltinNameOf(names, value); !name.empty())
      return std::to_string(value) + " (" + std::string(name) + ")";
    return std::to_string(value);
  }

 private:
  const World& w_;
};

// A text table under its record's name.
void Texts(std::string& out, const yarn::AdventureDatabase& db, yarn::TextTableId id) {
  const std::span<const std::string> table = db.Texts(id);
  // Inclusive last index. When it is negative the title says "none" and the loop below doesn't
  // run.
  const int end = db.LastText(id);
  std::string title = yarn::TextTableOf(id).record;
  // toupper is undefined for negative char values, hence the detour through unsigned char.
  title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  out += "\n" + title + " (" + (end < 0 ? "none" : "0.." + std::to_string(end)) + ")\n";
  for (int i = 0; i <= end; ++i)
    out += "  " + std::to_string(i) + "  " + QuoteText(table[static_cast<size_t>(i)]) + "\n";
}

void Header(std::string& out, const yarn::DatabaseHeader& h) {
  out += "Header\n";
  out += "  DatabaseId           " + QuoteText(h.DatabaseId) + "\n";
  // Driven by the kHeaderNumbers table: each row pairs a name with a pointer to member, so a
  // number added there appears here without a change.
  for (const yarn::HeaderNumber& number : yarn::kHeaderNumbers) {
    std::string line = "  " + std::string(number.name);
    // Pads to the column where the DatabaseId value starts: 2 spaces, 10 letters and 11 spaces
    // make 23. resize also cuts, so a name needs to stay below 21 characters to keep a gap before
    // its number.
    line.resize(23, ' ');
    out += line + std::to_string(h.*number.member) + "\n";
  }
}

void Rooms(std::string& out, const World& w, const DumpNamer& names) {
  const int end = yarn::LastIndex(w.db.header.MaxRoom, yarn::kRoomCapacity);
  out += "\nRooms (" + (end < 0 ? std::string("none") : "0.." + std::to_string(end)) + ")\n";
  for (int r = 0; r <= end; ++r) {
    const auto& row = w.state.RoomTable[static_cast<size_t>(r)];
    std::string exits;
    // The first six columns of a room row are its exits, in the order of kDirectionWords. A 0
    // means no exit that way and is left out.
    for (int d = 0; d < 6; ++d)
      if (row[static_cast<size_t>(d)] != 0)
        exits += std::string(exits.empty() ? "" : ", ") + std::string(yarn::kDirectionWords[d]) + " " +
                 names.Room(row[static_cast<size_t>(d)]);
    // This column holds a description code rather than a message index, so it has to go through
    // DescriptionCode.
    out += "  " + std::to_string(r) + "  description " + names.DescriptionCode(row[yarn::ROOM_DESCRIPTION]) +
           "\n";
    out += "      picture " + std::to_string(row[yarn::ROOM_PICTURE]) + "; exits " +
           (exits.empty() ? "none" : exits) + "\n";
  }
}

void Items(std::string& out, const World& w, const DumpNamer& names) {
  const int end = yarn::LastIndex(w.db.header.MaxItem, yarn::kItemCapacity);
  out += "\nItems (" + (end < 0 ? std::string("none") : "0.." + std::to_string(end)) + ")\n";
  for (int i = 0; i <= end; ++i) {
    const auto at = static_cast<size_t>(i);
    // Two location values are reserved for carried and nowhere. They are tested before the value
    // is treated as a room number.
    const int16_t loc = w.state.ItemLocation[at];
    const std::string where = loc == yarn::ITEM_CARRIED   ? "carried"
                              : loc == yarn::ITEM_NOWHERE ? "nowhere"
                                                          : "room " + names.Room(loc);
    // The flags are printed as a whole number because bits other than the light bit may be set;
    // only the light bit is also named.
    out += "  " + std::to_string(i) + "  " + QuoteText(w.db.ItemName[at]) + "  at " + where + ", noun " +
           names.Noun(w.db.ItemNoun[at]) + ", flags " + std::to_string(w.state.ItemFlags[at]) +
           ((w.state.ItemFlags[at] & yarn::ITEM_FLAG_LIGHT) != 0 ? " (light)" : "") + "\n";
  }
}

// Every element brings its own leading space, so callers append the result directly after a label.
std::string Elements(std::span<const int16_t> elements) {
  std::string out;
  for (int16_t e : elements) out += " " + std::to_string(e);
  return out;
}

void ActionTable(std::string& out, const World& w, const DumpNamer& names, const yarn::SourceMap& map) {
  // LastIndex is inclusive, so one is added to get a count: a last index of -1 gives 0 elements.
  // The max below keeps a negative count from becoming a huge size_t.
  const int size = yarn::LastIndex(w.db.header.MaxActionWord, yarn::kActionTableCapacity) + 1;
  const std::span<const int16_t> table(w.db.ActionTable.data(), static_cast<size_t>(std::max(size, 0)));
  const std::vector<TablePiece> pieces = SplitTable(table);
  out += "\nAction table (" + std::to_string(std::max(size, 0)) + " elements, " +
         std::to_string(pieces.size()) + " entries)\n";
  for (const TablePiece& p : pieces) {
    // The debug trace names an entry by the element before its header
    // ("CMD: 12 339" for the entry at 340); both are shown.
    out += "  entry " + std::to_string(p.entryNumber) + " at " + std::to_string(p.start) +
           " (trace CMD: " + std::to_string(p.entryNumber) + " " + std::to_string(p.start - 1) + ")";
    // The source place is optional; an empty one adds nothing to the line.
    if (const std::string place = map.Place(map.PlaceOfElement(p.start)); !place.empty()) out += " " + place;
    out += ": ";
    // A raw piece carries a default Entry, whose verb and noun are both 0. Without this early exit
    // it would be listed as a continuation.
    if (p.raw) {
      out += "MALFORMED: " + p.problem + "\n";
      out += "      elements" + Elements(p.elements) + "\n";
      continue;
    }
    const Entry& e = p.entry;
    // The kind decides how the noun reads: verb 5 with noun 0 is a command for any noun, verb 0
    // with noun 50 is automatic with chance 50, and 0 with 0 is a continuation.
    switch (KindOf(e)) {
      case EntryKind::Command:
        out += "command, verb " + names.Verb(e.verb) + ", noun " +
               (e.noun == 0 ? "0 (any)" : names.Noun(e.noun));
        break;
      case EntryKind::Automatic:
        out += "automatic, chance " + std::to_string(e.noun);
        break;
      case EntryKind::Continuation:
        out += "continuation";
        break;
    }
    out += "\n      elements" + Elements(p.elements) + "\n";
    if (!e.qualifiers.empty()) out += "      qualifiers:" + FormatQualifiers(e, names) + "\n";
    // hasNoun stays false when DecodeQualifiers found the area used up after the participle, or a
    // two-element noun with only one element left.
    for (const Qualifier& q : e.qualifiers)
      if (yarn::DecodeQualifier(q.element).kind == yarn::QualifierKind::Participle && !q.hasNoun)
        out += "      note: a participle word without the noun element that a pair needs\n";
    for (const Condition& c : e.conditions) out += "      if   " + FormatCondition(c, names) + "\n";
    for (const Action& a : e.actions) out += "      do   " + FormatAction(a, names) + "\n";
  }
}

}  // namespace

std::string DumpDatabase(const World& w, const yarn::SourceMap& map) {
  const auto& db = w.db;
  const auto& h = db.header;
  DumpNamer names(w);
  std::string out;
  Header(out, h);
  // Messages are held back from this loop so that they come after the rooms, in a section of their
  // own.
  for (const yarn::TextTable& table : yarn::kTextTables)
    if (table.id != yarn::TextTableId::Messages) Texts(out, db, table.id);
  Rooms(out, w, names);
  Texts(out, db, yarn::TextTableId::Messages);
  Items(out, w, names);
  const int overlays = yarn::LastIndex(h.MaxPictureOverlay, yarn::kOverlayCapacity);
  out += "\nPicture overlays (" + (overlays < 0 ? std::string("none") : "0.." + std::to_string(overlays)) +
         ")\n";
  for (int i = 0; i <= overlays; ++i) {
    const yarn::PictureOverlay& o = db.PictureOverlays[static_cast<size_t>(i)];
    out += "  " + std::to_string(i) + "  room " + names.Room(o.room) + ", item " + names.Item(o.item) +
           ", picture " + std::to_string(o.picture) + "\n";
  }
  // Also an inclusive last index, so the span below takes spares + 1 values; with none, the line
  // of values is left out entirely.
  const int spares = yarn::LastIndex(h.MaxSpareValue, yarn::kSpareValueCapacity);
  out += "\nSpare values (" + (spares < 0 ? std::string("none") : "0.." + std::to_string(spares)) + ")\n";
  if (spares >= 0)
    out += " " + Elements(std::span<const int16_t>(db.SpareValues.data(), static_cast<size_t>(spares + 1))) +
           "\n";
  ActionTable(out, w, names, map);
  return out;
}

}  // namespace yarnkit
