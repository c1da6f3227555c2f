// yarnkit diff: two databases compared table by table, each difference named.
#include "yarnkit/diff.h"

#include <algorithm>
#include <span>

#include "yarnkit/entry_model.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

using yarn::World;

constexpr const char* kColumns[] = {"north", "south", "east", "west", "up", "down", "description", "picture"};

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
  for (const yarn::HeaderNumber& number : yarn::kHeaderNumbers)
    d.Value("header " + std::string(number.name), a.*number.member, b.*number.member);
}

void ActionTables(Differ& d, const World& a, const World& b) {
  auto pieces = [](const World& w) {
    const int size = std::max(yarn::LastIndex(w.db.header.MaxActionWord, yarn::kActionTableCapacity) + 1, 0);
    return SplitTable(std::span<const int16_t>(w.db.ActionTable.data(), static_cast<size_t>(size)));
  };
  const std::vector<TablePiece> pa = pieces(a), pb = pieces(b);
  for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const std::string what = "action table entry " + std::to_string(i);
    if (i >= pa.size() || i >= pb.size()) {
      const TablePiece& p = i < pa.size() ? pa[i] : pb[i];
      d.lines.push_back(what + " (element " + std::to_string(p.start) + "): only in " +
                        (i < pa.size() ? "A" : "B") + ": " + ElementsText(p.elements));
      continue;
    }
    if (pa[i].elements == pb[i].elements) continue;
    d.lines.push_back(what + " (element " + std::to_string(pa[i].start) + " / " +
                      std::to_string(pb[i].start) + "): " + ElementsText(pa[i].elements) + " / " +
                      ElementsText(pb[i].elements));
  }
}

}  // namespace

std::vector<std::string> DiffDatabases(const World& a, const World& b) {
  Differ d;
  const auto& ha = a.db.header;
  const auto& hb = b.db.header;
  Header(d, ha, hb);
  auto texts = [&](const char* name, int16_t la, int16_t lb, const auto& ta, const auto& tb, int capacity) {
    d.Table(name, yarn::LastIndex(la, capacity), yarn::LastIndex(lb, capacity), ta, tb,
            [&](const std::string& what, const std::string& x, const std::string& y) { d.Text(what, x, y); });
  };
  texts("verbs", ha.MaxVerb, hb.MaxVerb, a.db.VerbWords, b.db.VerbWords, yarn::kVerbCapacity);
  texts("nouns", ha.MaxNoun, hb.MaxNoun, a.db.NounWords, b.db.NounWords, yarn::kNounCapacity);
  texts("prepositions", ha.MaxPreposition, hb.MaxPreposition, a.db.PrepositionWords, b.db.PrepositionWords,
        yarn::kPrepositionCapacity);
  texts("adverbs", ha.MaxAdverb, hb.MaxAdverb, a.db.AdverbWords, b.db.AdverbWords, yarn::kAdverbCapacity);
  texts("substitutions", ha.MaxSubstitution, hb.MaxSubstitution, a.db.SubstitutionList, b.db.SubstitutionList,
        yarn::kSubstitutionCapacity);
  texts("messages", ha.MaxMessage, hb.MaxMessage, a.db.Messages, b.db.Messages, yarn::kMessageCapacity);
  texts("item names", ha.MaxItem, hb.MaxItem, a.db.ItemName, b.db.ItemName, yarn::kItemCapacity);

  d.Table("rooms", yarn::LastIndex(ha.MaxRoom, yarn::kRoomCapacity),
          yarn::LastIndex(hb.MaxRoom, yarn::kRoomCapacity), a.state.RoomTable, b.state.RoomTable,
          [&](const std::string& what, const auto& x, const auto& y) {
            for (size_t c = 0; c < x.size(); ++c) d.Value(what + " " + kColumns[c], x[c], y[c]);
          });
  const int ia = yarn::LastIndex(ha.MaxItem, yarn::kItemCapacity),
            ib = yarn::LastIndex(hb.MaxItem, yarn::kItemCapacity);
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
