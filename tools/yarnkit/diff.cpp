// yarnkit diff: two databases compared table by table, each difference named.
#include "yarnkit/diff.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <span>

#include "yarnkit/entry_model.h"
#include "yarnkit/entry_text.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

using yarn::World;

// In the order of the room table's columns: the six exits come first, which RoomRows relies on
// when it takes columns 0 to 5. DiffDatabases looks up a name for each column of a row, so a new
// column needs a name here.
constexpr const char* kColumns[] = {"north", "south", "east", "west", "up", "down", "description", "picture"};

// Gathers the differences as lines of text in the order the comparisons are made. Equal values
// leave no trace, so an empty list means that nothing compared was different. In each line the
// value from A stands before the slash.
class Differ {
 public:
  std::vector<std::string> lines;

  void Value(const std::string& what, long a, long b) {
    if (a != b) lines.push_back(what + ": " + std::to_string(a) + " / " + std::to_string(b));
  }
  void Text(const std::string& what, const std::string& a, const std::string& b) {
    if (a != b) lines.push_back(what + ": " + QuoteText(a) + " / " + QuoteText(b));
  }
  void Missing(const std::string& what, bool inA) {
    lines.push_back(what + ": only in " + (inA ? "A" : "B"));
  }

  // Entries 0..lastA of one table against 0..lastB of the other.
  template <typename Tables, typename Compare>
  void Table(const char* name, int lastA, int lastB, const Tables& a, const Tables& b, Compare compare) {
    // Runs to the longer table's end, and a row that one side lacks is never handed to `compare`.
    // With last indexes 3 and 5, rows 4 and 5 are reported as only in B; a last index of -1 means
    // an empty table.
    for (int i = 0; i <= std::max(lastA, lastB); ++i) {
      const std::string what = std::string(name) + "[" + std::to_string(i) + "]";
      if (i > lastA || i > lastB) {
        Missing(what, i <= lastA);
        continue;
      }
      compare(what, a[static_cast<size_t>(i)], b[static_cast<size_t>(i)]);
    }
  }
};

std::string ElementsText(const std::vector<int16_t>& e) {
  std::string out;
  for (int16_t v : e) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}

void Header(Differ& d, const yarn::DatabaseHeader& a, const yarn::DatabaseHeader& b) {
  d.Text("header DatabaseId", a.DatabaseId, b.DatabaseId);
  // Goes through the shared list of header fields by member pointer, so a number added to that
  // list is compared here without a change to this function.
  for (const yarn::HeaderNumber& number : yarn::kHeaderNumbers)
    d.Value("header " + std::string(number.name), a.*number.member, b.*number.member);
}

// Compares entries by position, not by likeness: an entry put in near the start shifts the later
// ones, and each then stands against a different neighbour. AlignEntries is the comparison that
// follows such moves.
void ActionTables(Differ& d, const World& a, const World& b) {
  auto pieces = [](const World& w) {
    // The clamp to 0 keeps an empty table from turning into a huge size when cast to size_t.
    const int size = std::max(yarn::LastIndex(w.db.header.MaxActionWord, yarn::kActionTableCapacity) + 1, 0);
    return SplitTable(std::span<const int16_t>(w.db.ActionTable.data(), static_cast<size_t>(size)));
  };
  const std::vector<TablePiece> pa = pieces(a), pb = pieces(b);
  for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const std::string what = "action table entry " + std::to_string(i);
    if (i >= pa.size() || i >= pb.size()) {
      // At least one side has an entry here, since the loop ends at the longer list, so the side
      // that is not past its end supplies the elements.
      const TablePiece& p = i < pa.size() ? pa[i] : pb[i];
      d.lines.push_back(what + " (element " + std::to_string(p.start) + "): only in " +
                        (i < pa.size() ? "A" : "B") + ": " + ElementsText(p.elements));
      continue;
    }
    // Equality rests on the elements alone. An entry that has merely moved to another start
    // element is not a difference.
    if (pa[i].elements == pb[i].elements) continue;
    d.lines.push_back(what + " (element " + std::to_string(pa[i].start) + " / " +
                      std::to_string(pb[i].start) + "): " + ElementsText(pa[i].elements) + " / " +
                      ElementsText(pb[i].elements));
  }
}

}  // namespace

// Compares the tables number by number, so a renumbered room or item shows up as changed;
// DiffGames is the comparison by name. The action table comes last in the report.
std::vector<std::string> DiffDatabases(const World& a, const World& b) {
  Differ d;
  const auto& ha = a.db.header;
  const auto& hb = b.db.header;
  Header(d, ha, hb);
  auto texts = [&](const char* name, int la, int lb, const auto& ta, const auto& tb) {
    d.Table(name, la, lb, ta, tb,
            [&](const std::string& what, const std::string& x, const std::string& y) { d.Text(what, x, y); });
  };
  for (const yarn::TextTable& t : yarn::kTextTables)
    texts(t.record, a.db.LastText(t.id), b.db.LastText(t.id), a.db.Texts(t.id), b.db.Texts(t.id));
  texts("item names", yarn::LastIndex(ha.MaxItem, yarn::kItemCapacity),
        yarn::LastIndex(hb.MaxItem, yarn::kItemCapacity), a.db.ItemName, b.db.ItemName);

  d.Table("rooms", yarn::LastIndex(ha.MaxRoom, yarn::kRoomCapacity),
          yarn::LastIndex(hb.MaxRoom, yarn::kRoomCapacity), a.state.RoomTable, b.state.RoomTable,
          [&](const std::string& what, const auto& x, const auto& y) {
            // An exit to room 4 in A and room 6 in B gives a line such as "rooms[2] north: 4 / 6",
            // with one line for each differing column.
            for (size_t c = 0; c < x.size(); ++c) d.Value(what + " " + kColumns[c], x[c], y[c]);
          });
  const int ia = yarn::LastIndex(ha.MaxItem, yarn::kItemCapacity),
            ib = yarn::LastIndex(hb.MaxItem, yarn::kItemCapacity);
  // Stops at the shorter item list. Items that one side lacks were already reported by the
  // comparison of item names, so they are not repeated for location, noun and flags.
  for (int i = 0; i <= std::min(ia, ib); ++i) {
    const auto at = static_cast<size_t>(i);
    const std::string what = "items[" + std::to_string(i) + "]";
    d.Value(what + " location", a.state.ItemLocation[at], b.state.ItemLocation[at]);
    d.Value(what + " noun", a.db.ItemNoun[at], b.db.ItemNoun[at]);
    d.Value(what + " flags", a.state.ItemFlags[at], b.state.ItemFlags[at]);
  }
  d.Table("overlays", yarn::LastIndex(ha.MaxPictureOverlay, yarn::kOverlayCapacity),
          yarn::LastIndex(hb.MaxPictureOverlay, yarn::kOverlayCapacity), a.db.PictureOverlays,
          b.db.PictureOverlays,
          [&](const std::string& what, const yarn::PictureOverlay& x, const yarn::PictureOverlay& y) {
            d.Value(what + " room", x.room, y.room);
            d.Value(what + " item", x.item, y.item);
            d.Value(what + " picture", x.picture, y.picture);
          });
  d.Table("spare values", yarn::LastIndex(ha.MaxSpareValue, yarn::kSpareValueCapacity),
          yarn::LastIndex(hb.MaxSpareValue, yarn::kSpareValueCapacity), a.db.SpareValues, b.db.SpareValues,
          [&](const std::string& what, int16_t x, int16_t y) { d.Value(what, x, y); });
  ActionTables(d, a, b);
  return d.lines;
}

}  // namespace yarnkit

// ---- by name and entry ------------------------------------------------------

namespace yarnkit {

namespace {

// Values shown as the source would name them: rooms, items, flags and
// variables by the source map's names, messages by their texts, words by
// their first word; so that renumbering alone shows no difference.
class NameNamer : public ArgNamer {
 public:
  // Holds references to one game and its map. A and B each need a namer of their own, since the
  // same number can mean different things in the two games.
  NameNamer(const World& w, const yarn::SourceMap& map) : w_(w), map_(map) {}
  std::string Item(int i) const override { return Named(map_.items, i, "item"); }
  // The different ways to write a noun, and likewise a verb, collapse into one here. These texts
  // are compared and shown, not compiled again, so they need no exact spelling for the source.
  std::string NounArgument(int n) const override { return Noun(n); }
  std::string Room(int r) const override { return Named(map_.rooms, r, "room"); }
  std::string Builtin(BuiltinNames names, int value) const override {
    return BuiltinOrNamed(names, value, map_.flags, map_.vars);
  }
  // Messages appear as their quoted text, so two games agree when they say the same thing,
  // whatever number or name the message has.
  std::string DescriptionCode(int code) const override { return Text(yarn::MessageOfDescription(code)); }
  std::string MessageCode(int code) const override { return Text(yarn::MessageOfCode(code)); }
  std::string Verb(int v) const override { return Word(yarn::TextTableId::Verbs, v); }
  std::string Noun(int n) const override { return Word(yarn::TextTableId::Nouns, n); }
  std::string Prep(int v) const override { return Word(yarn::TextTableId::Prepositions, v); }
  std::string Adverb(int v) const override { return Word(yarn::TextTableId::Adverbs, v); }
  std::string Say(int code) const override { return MessageCode(code); }
  std::string VerbNumber(int v) const override { return Verb(v); }
  std::string NounNumber(int n) const override { return Noun(n); }

  // Without a name in the map the number becomes part of the text, as in "room5". For such things
  // a change of number does show as a difference.
  std::string Named(const std::map<int, std::string>& names, int n, const char* kind) const {
    auto it = names.find(n);
    return it != names.end() ? it->second : std::string(kind) + std::to_string(n);
  }
  std::string Text(int index) const {
    // An index outside the table, such as the negative one of a code that is no message, is shown
    // as "message" and the index instead of being used to read the table.
    if (index < 0 || index > w_.db.LastText(yarn::TextTableId::Messages))
      return "message" + std::to_string(index);
    return QuoteText(w_.db.Messages[static_cast<size_t>(index)]);
  }
  std::string Word(yarn::TextTableId table, int index) const {
    if (index < 0 || index > w_.db.LastText(table)) return std::to_string(index);
    const std::string w = FirstSynonym(w_.db.Texts(table)[static_cast<size_t>(index)]);
    return w.empty() ? std::to_string(index) : w;
  }

 private:
  const World& w_;
  const yarn::SourceMap& map_;
};

// The text decides whether two entries are the same; the number and the source place serve to tell
// the reader where the entry stands.
struct EntryView {
  std::string text;
  int number = 0;
  yarn::SourcePlace place;
};

std::vector<EntryView> EntryViews(const World& w, const yarn::SourceMap& map) {
  const NameNamer namer(w, map);
  const int size = std::max(yarn::LastIndex(w.db.header.MaxActionWord, yarn::kActionTableCapacity) + 1, 0);
  std::vector<EntryView> out;
  for (const TablePiece& p :
       SplitTable(std::span<const int16_t>(w.db.ActionTable.data(), static_cast<size_t>(size)))) {
    EntryView v;
    v.number = p.entryNumber;
    v.place = map.PlaceOfElement(p.start);
    // A raw piece is compared by its bare elements, with no names put in, so renumbering something
    // it refers to does show as a change there.
    v.text = p.raw ? "raw " + ElementsText(p.elements) : EntryLine(FormatEntry(p.entry, namer), 100000, "");
    out.push_back(v);
  }
  return out;
}

std::string Where(const EntryView& v, const yarn::SourceMap& map) {
  std::string out = "entry " + std::to_string(v.number);
  // The place is added when the source map can give one; otherwise the entry number stands alone.
  if (const std::string place = map.Place(v.place); !place.empty()) out += " (" + place + ")";
  return out;
}

// The two lists of entries aligned on their longest common run; what is left
// over is reported, a removal next to an addition as one change.
void AlignEntries(Differ& d, const World& a, const World& b, const yarn::SourceMap& ma,
                  const yarn::SourceMap& mb) {
  const std::vector<EntryView> ea = EntryViews(a, ma), eb = EntryViews(b, mb);
  const size_t n = ea.size(), m = eb.size();
  // Each cell holds the length of the longest common sequence of entries from i on in A and from j
  // on in B. The extra row and column stand for the ends of the lists and stay 0. Memory grows
  // with the product of the lengths: 1000 entries a side take about a million ints.
  std::vector<int> lcs((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> int& { return lcs[i * (m + 1) + j]; };
  // Filled from the ends backwards, because a cell needs its neighbours at i + 1 and j + 1. The
  // test `i-- > 0` compares before it counts down, so the unsigned index does not wrap inside the
  // loop.
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = ea[i].text == eb[j].text ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && ea[i].text == eb[j].text) {
      ++i, ++j;
      continue;
    }
    // An entry of A can be dropped when doing so keeps at least as long a match as dropping one of
    // B. The end tests come first, so a cell beyond the table is never read.
    const bool dropA = j >= m || (i < n && at(i + 1, j) >= at(i, j + 1));
    const bool dropB = i >= n || (j < m && at(i, j + 1) >= at(i + 1, j));
    // Both entries may go together when skipping them loses no match. For A = x, p, y and B = x,
    // q, y, the walk passes x; then p against q has 1 match left both before and after skipping
    // the two, so they are reported as one change.
    if (dropA && dropB && i < n && j < m && at(i + 1, j + 1) == at(i, j)) {
      d.lines.push_back(Where(ea[i], ma) + " / " + Where(eb[j], mb) + ": " + ea[i].text + " / " + eb[j].text);
      ++i, ++j;
    } else if (dropA && i < n) {
      d.lines.push_back(Where(ea[i], ma) + ": only in A: " + ea[i].text);
      ++i;
    } else {
      // Reached with entries of B still left: when B is used up, dropA is true and A still has
      // entries, so the branch above is taken. Each round therefore moves i or j forward and the
      // walk ends.
      d.lines.push_back(Where(eb[j], mb) + ": only in B: " + eb[j].text);
      ++j;
    }
  }
}

// A table whose rows are keyed by the source map's names (or by number
// where a row has no name), each row shown as named fields.
using Rows = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

// Finds each row of A in B by its key, then goes through B for the keys A lacks. Rows come out in
// the order of their keys as text, so "room10" stands before "room2".
void CompareRows(Differ& d, const char* kind, const Rows& a, const Rows& b) {
  for (const auto& [key, fields] : a) {
    auto other = b.find(key);
    if (other == b.end()) {
      d.Missing(std::string(kind) + " " + key, true);
      continue;
    }
    // Fields are paired by position, not by name, so both sides must be built by the same function
    // with its fields in the same order.
    for (size_t f = 0; f < fields.size() && f < other->second.size(); ++f)
      if (fields[f].second != other->second[f].second)
        d.lines.push_back(std::string(kind) + " " + key + " " + fields[f].first + ": " + fields[f].second +
                          " / " + other->second[f].second);
  }
  for (const auto& [key, fields] : b)
    if (a.count(key) == 0) d.Missing(std::string(kind) + " " + key, false);
}

Rows RoomRows(const World& w, const yarn::SourceMap& map) {
  const NameNamer namer(w, map);
  Rows rows;
  for (int r = 0; r <= yarn::LastIndex(w.db.header.MaxRoom, yarn::kRoomCapacity); ++r) {
    const auto& row = w.state.RoomTable[static_cast<size_t>(r)];
    // The key is the room's name, so a room that kept its name but changed its number meets its
    // counterpart, and only its contents are compared.
    auto& fields = rows[namer.Room(r)];
    fields.push_back({"description", namer.DescriptionCode(row[yarn::ROOM_DESCRIPTION])});
    fields.push_back({"picture", std::to_string(row[yarn::ROOM_PICTURE])});
    // Zero means no exit and stays "0" instead of being looked up as a room. Other exits are shown
    // by name, so they match across renumbering.
    for (size_t c = 0; c < 6; ++c) fields.push_back({kColumns[c], row[c] == 0 ? "0" : namer.Room(row[c])});
  }
  return rows;
}

Rows ItemRows(const World& w, const yarn::SourceMap& map) {
  const NameNamer namer(w, map);
  Rows rows;
  for (int i = 0; i <= yarn::LastIndex(w.db.header.MaxItem, yarn::kItemCapacity); ++i) {
    const auto at = static_cast<size_t>(i);
    const int16_t location = w.state.ItemLocation[at];
    auto& fields = rows[namer.Item(i)];
    fields.push_back({"name", QuoteText(w.db.ItemName[at])});
    // A carried item is told apart before the room lookup, because its location value is a mark
    // and not a room number.
    fields.push_back({"location", location == yarn::ITEM_CARRIED ? "carried" : namer.Room(location)});
    fields.push_back({"noun", namer.Noun(w.db.ItemNoun[at])});
    fields.push_back({"flags", std::to_string(w.state.ItemFlags[at])});
  }
  return rows;
}

// Messages with a name are matched by it; the others by their texts.
void CompareMessages(Differ& d, const World& a, const World& b, const yarn::SourceMap& ma,
                     const yarn::SourceMap& mb) {
  // Sorts one game's messages into two groups. A named message always goes with the named ones,
  // even if it is empty or describes a room; an unnamed one is kept if it has text and describes
  // no room. The multiset remembers how often a text occurs.
  auto collect = [](const World& w, const yarn::SourceMap& map, std::map<std::string, std::string>& named,
                    std::multiset<std::string>& unnamed) {
    // A room's description is compared with its room.
    std::set<int> descriptions;
    for (int r = 0; r <= yarn::LastIndex(w.db.header.MaxRoom, yarn::kRoomCapacity); ++r)
      descriptions.insert(
          yarn::MessageOfDescription(w.state.RoomTable[static_cast<size_t>(r)][yarn::ROOM_DESCRIPTION]));
    for (int m = 0; m <= w.db.LastText(yarn::TextTableId::Messages); ++m) {
      const std::string& text = w.db.Messages[static_cast<size_t>(m)];
      if (auto it = map.messages.find(m); it != map.messages.end())
        named[it->second] = text;
      else if (!text.empty() && descriptions.count(m) == 0)
        unnamed.insert(text);
    }
  };
  std::map<std::string, std::string> na, nb;
  std::multiset<std::string> ua, ub;
  collect(a, ma, na, ua);
  collect(b, mb, nb, ub);
  for (const auto& [name, text] : na) {
    auto it = nb.find(name);
    if (it == nb.end())
      d.Missing("message " + name, true);
    else
      d.Text("message " + name, text, it->second);
  }
  for (const auto& [name, text] : nb)
    if (na.count(name) == 0) d.Missing("message " + name, false);
  // The counts are compared, not mere presence. If A holds "Ok." three times and B once, the loop
  // adds the same line three times in a row, since equal texts stand together in a multiset, and
  // the step at the end leaves one.
  for (const std::string& t : ua)
    if (ua.count(t) > ub.count(t)) d.lines.push_back("message " + QuoteText(t) + ": only in A");
  for (const std::string& t : ub)
    if (ub.count(t) > ua.count(t)) d.lines.push_back("message " + QuoteText(t) + ": only in B");
  // A text that stands twice is reported once.
  d.lines.erase(std::unique(d.lines.begin(), d.lines.end()), d.lines.end());
}

}  // namespace

// The comparison by meaning: rooms, items and named messages are matched by name, words and
// unnamed messages by text, and entries by their written form. Overlays and spare values are still
// matched by number, since they have no names of their own.
std::vector<std::string> DiffGames(const World& a, const World& b, const yarn::SourceMap& ma,
                                   const yarn::SourceMap& mb) {
  Differ d;
  d.Text("header DatabaseId", a.db.header.DatabaseId, b.db.header.DatabaseId);
  for (const yarn::HeaderNumber& number : yarn::kHeaderNumbers) {
    const std::string name(number.name);
    // The ends of the numbered tables follow from their contents, compared below.
    const bool textTableEnd = std::any_of(std::begin(yarn::kTextTables), std::end(yarn::kTextTables),
                                          [&](const yarn::TextTable& t) { return t.last == number.member; });
    if (name == "MaxActionWord" || name == "MaxRoom" || name == "MaxItem" || textTableEnd) continue;
    const NameNamer namerA(a, ma), namerB(b, mb);
    // These two fields hold room numbers. If the start room "hall" is 3 in A and 5 in B, both
    // sides read "hall" and nothing is reported.
    if (name == "StartRoom" || name == "InitialTreasureRoom") {
      const std::string x = namerA.Room(a.db.header.*number.member),
                        y = namerB.Room(b.db.header.*number.member);
      if (x != y) d.lines.push_back("header " + name + ": " + x + " / " + y);
      continue;
    }
    d.Value("header " + name, a.db.header.*number.member, b.db.header.*number.member);
  }
  // Word entries are matched by their texts, so that a word added in the
  // middle of a list is one difference. Only when the same entries stand in
  // another order are they compared by number: the order decides which entry
  // a word the player types selects.
  auto words = [&](const yarn::TextTable& table) {
    const char* name = table.record;
    const int lastA = a.db.LastText(table.id), lastB = b.db.LastText(table.id);
    const std::span<const std::string> ta = a.db.Texts(table.id), tb = b.db.Texts(table.id);
    // Copies entries 0 to the last one in use and leaves out what lies beyond it in the array. A
    // last index of -1 makes the range empty.
    std::multiset<std::string> sa(ta.begin(), ta.begin() + lastA + 1), sb(tb.begin(), tb.begin() + lastB + 1);
    // Equal multisets mean the same entries equally often, so what can still differ is the order,
    // and the comparison by number shows just the positions that changed.
    if (sa == sb) {
      d.Table(
          name, lastA, lastB, ta, tb,
          [&](const std::string& what, const std::string& x, const std::string& y) { d.Text(what, x, y); });
      return;
    }
    // Marks where this table's lines begin, so that taking out repeats below leaves the lines of
    // earlier comparisons alone.
    const size_t first = d.lines.size();
    // For the entries TAKE, DROP in A and TAKE, LOOK, DROP in B, the counts differ for LOOK alone,
    // so the second loop reports one line, although DROP has a new number.
    for (const std::string& t : sa)
      if (sa.count(t) > sb.count(t))
        d.lines.push_back(std::string(name) + " " + QuoteText(t) + ": only in A");
    for (const std::string& t : sb)
      if (sb.count(t) > sa.count(t))
        d.lines.push_back(std::string(name) + " " + QuoteText(t) + ": only in B");
    d.lines.erase(std::unique(d.lines.begin() + static_cast<std::ptrdiff_t>(first), d.lines.end()),
                  d.lines.end());
  };
  const auto& ha = a.db.header;
  const auto& hb = b.db.header;
  // The messages have a comparison of their own (CompareMessages).
  for (const yarn::TextTable& table : yarn::kTextTables)
    if (table.id != yarn::TextTableId::Messages) words(table);
  CompareMessages(d, a, b, ma, mb);
  CompareRows(d, "room", RoomRows(a, ma), RoomRows(b, mb));
  CompareRows(d, "item", ItemRows(a, ma), ItemRows(b, mb));
  d.Table("overlays", yarn::LastIndex(ha.MaxPictureOverlay, yarn::kOverlayCapacity),
          yarn::LastIndex(hb.MaxPictureOverlay, yarn::kOverlayCapacity), a.db.PictureOverlays,
          b.db.PictureOverlays,
          [&](const std::string& what, const yarn::PictureOverlay& x, const yarn::PictureOverlay& y) {
            // Each side's numbers are read with its own map, so an overlay whose room and item
            // were merely renumbered gives the same text twice and is not reported.
            const NameNamer namerA(a, ma), namerB(b, mb);
            d.Text(what, namerA.Room(x.room) + " " + namerA.Item(x.item) + " " + std::to_string(x.picture),
                   namerB.Room(y.room) + " " + namerB.Item(y.item) + " " + std::to_string(y.picture));
          });
  d.Table("spare values", yarn::LastIndex(ha.MaxSpareValue, yarn::kSpareValueCapacity),
          yarn::LastIndex(hb.MaxSpareValue, yarn::kSpareValueCapacity), a.db.SpareValues, b.db.SpareValues,
          [&](const std::string& what, int16_t x, int16_t y) { d.Value(what, x, y); });
  // The entries come last, after the tables they refer to, so the report shows a changed room or
  // item before the entries that use it.
  AlignEntries(d, a, b, ma, mb);
  return d.lines;
}

}  // namespace yarnkit
