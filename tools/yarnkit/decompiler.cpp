// yarnkit decompile: a loaded database written back as a source file that
// compiles to the same tables.
#include "yarnkit/decompiler.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/encoding.h"
#include "world/writer.h"
#include "yarnkit/entry_text.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

using yarn::AdventureDatabase;
using yarn::World;

// A word the source can hold as it stands: a source is UTF-8, so a word with
// a byte of 128 or more is written quoted, where such bytes are spelled out.
bool SourceWord(std::string_view word) {
  // The cast matters where plain char is signed: byte 200 would read as -56 there and pass the
  // test for values under 128.
  return IsListWord(word) &&
         std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// A name from the source map, when it can stand in the source.
bool Usable(const std::string& name) {
  // A mapped name in this set counts as no name: Mapped falls back to its other choice, and
  // CheckedNames drops the entry so that the flag or variable keeps its number. Clause words such
  // as "do" are not in this set; for rooms, items and messages they are handled later by Unique.
  static const std::set<std::string> reserved = {"carried", "nowhere", "any", "none", "code", "chr"};
  return IsIdentifier(name) && reserved.count(name) == 0;
}

// The names the source gives rooms, items and messages, and the rules for
// showing each kind of value.
class SourceNamer : public ArgNamer {
 public:
  // Keeps references to the world and the map, so both must outlive the namer. The last indexes
  // are set first because the naming steps below loop up to them, and a last index of -1 gives an
  // empty name list and loops that do not run.
  SourceNamer(const World& world, const yarn::SourceMap& map) : w_(world), db_(world.db), map_(map) {
    const auto& h = db_.header;
    lastRoom_ = yarn::LastIndex(h.MaxRoom, yarn::kRoomCapacity);
    lastItem_ = yarn::LastIndex(h.MaxItem, yarn::kItemCapacity);
    lastMessage_ = db_.LastText(yarn::TextTableId::Messages);
    lastVerb_ = db_.LastText(yarn::TextTableId::Verbs);
    lastNoun_ = db_.LastText(yarn::TextTableId::Nouns);
    lastPrep_ = db_.LastText(yarn::TextTableId::Prepositions);
    lastAdverb_ = db_.LastText(yarn::TextTableId::Adverbs);
    // The order of these three calls counts. They draw on one set of used names, so on a clash a
    // room keeps the plain name and an item or message gets the suffix, and NameMessages builds
    // names from the finished room names.
    NameRooms();
    NameItems();
    NameMessages();
    flagNames_ = CheckedNames(map_.flags, BuiltinFlags(), yarn::kFlagCount);
    varNames_ = CheckedNames(map_.vars, BuiltinVars(), yarn::kVarCount);
  }

  // The source map's names of flags and variables that the source can
  // declare: each a usable name, of one number only, not a built-in one's
  // name nor on a built-in number. Any other number is written as its
  // built-in name or as the number.
  static std::map<int, std::string> CheckedNames(const std::map<int, std::string>& mapped,
                                                 BuiltinNames builtin, int count) {
    // Counts how many numbers share each name. With 3 and 7 both mapped to "lamp", the count is 2
    // and neither is kept, since the name could not tell which of the two is meant.
    std::map<std::string, int> uses;
    for (const auto& [number, name] : mapped) ++uses[name];
    std::map<int, std::string> checked;
    for (const auto& entry : mapped) {
      const int number = entry.first;
      const std::string& name = entry.second;
      // A clash on either side is enough: a mapped name on a built-in number would give that
      // number two names, and a built-in's name on another number would give one name two
      // meanings.
      const bool builtinClash = std::any_of(builtin.begin(), builtin.end(), [&](const BuiltinName& b) {
        return b.number == number || name == b.name;
      });
      if (number >= 0 && number < count && Usable(name) && uses[name] == 1 && !builtinClash)
        checked[number] = name;
    }
    return checked;
  }
  const std::map<int, std::string>& FlagNames() const { return flagNames_; }
  const std::map<int, std::string>& VarNames() const { return varNames_; }

  // Noun 0 comes out as a number here, while Noun below writes it as "any"; the two differ in the
  // zeroIsAny argument alone.
  std::string NounArgument(int noun) const override { return NounWord(noun, false); }
  std::string Verb(int verb) const override {
    const std::string w = WordFor(db_.VerbWords, lastVerb_, verb, 0);
    return w.empty() ? std::to_string(verb) : w;
  }
  std::string Noun(int noun) const override { return NounWord(noun, true); }
  std::string Prep(int value) const override { return QualifierWord(db_.PrepositionWords, lastPrep_, value); }
  std::string Adverb(int value) const override { return QualifierWord(db_.AdverbWords, lastAdverb_, value); }
  // A message is written as its quoted text in the entry itself when that text picks out one
  // message; otherwise its name is used, or its number when it has no name.
  std::string Say(int code) const override {
    const int index = yarn::MessageOfCode(code);
    if (InlineText(index)) return QuoteText(db_.Messages[static_cast<size_t>(index)]);
    return Message(index);
  }
  std::string VerbNumber(int verb) const override { return Verb(verb); }
  // Zero is answered before any lookup, so it stays the plain number 0.
  std::string NounNumber(int noun) const override { return noun == 0 ? "0" : NounWord(noun, false); }

  // A room without a name, such as an all-zero room 0, and a number outside the table both come
  // out as the number, so a stray exit or start room is kept as it stands.
  std::string Room(int room) const override {
    if (room >= 0 && room <= lastRoom_ && !roomNames_[static_cast<size_t>(room)].empty())
      return roomNames_[static_cast<size_t>(room)];
    return std::to_string(room);
  }
  std::string Item(int item) const override {
    if (item >= 0 && item <= lastItem_) return itemNames_[static_cast<size_t>(item)];
    return std::to_string(item);
  }
  std::string Message(int index) const {
    if (index >= 0 && index <= lastMessage_ && !messageNames_[static_cast<size_t>(index)].empty())
      return messageNames_[static_cast<size_t>(index)];
    return std::to_string(index);
  }
  // A description code that stands for no message gives a negative index and is written as "code"
  // and its number, which keeps the table's value. "code" is a reserved name, so no declared
  // message can be mistaken for it.
  std::string DescriptionCode(int code) const override {
    const int index = yarn::MessageOfDescription(code);
    return index >= 0 ? Message(index) : "code " + std::to_string(code);
  }
  // Message codes lie in two ranges, a low one and a high one. A value in the gap between them
  // stands for no message and is kept as "code" with its number.
  std::string MessageCode(int code) const override {
    if (code <= yarn::kLastLowMessageCode || code >= yarn::kFirstHighMessageCode)
      return Message(yarn::MessageOfCode(code));
    return "code " + std::to_string(code);
  }
  // The search for a noun starts from entry 1, where verbs and qualifiers start from 0. A noun
  // without a usable word is written as its number.
  std::string NounWord(int noun, bool zeroIsAny) const {
    if (noun == 0 && zeroIsAny) return "any";
    const std::string w = WordFor(db_.NounWords, lastNoun_, noun, 1);
    return w.empty() ? std::to_string(noun) : w;
  }
  // An empty name is the mark of an undeclared message. The range test comes first, so callers may
  // pass an index taken straight from a code.
  bool MessageDeclared(int index) const {
    return index >= 0 && index <= lastMessage_ && !messageNames_[static_cast<size_t>(index)].empty();
  }
  const std::string& RoomName(int room) const { return roomNames_[static_cast<size_t>(room)]; }
  const std::string& MessageName(int index) const { return messageNames_[static_cast<size_t>(index)]; }
  // The message that is the description of `room`, when the room's block
  // declares it.
  int OwnedMessage(int room) const {
    auto it = ownedBy_.find(room);
    return it == ownedBy_.end() ? -1 : it->second;
  }
  bool IsOwned(int index) const { return owner_.count(index) != 0; }

  int lastRoom_, lastItem_, lastMessage_, lastVerb_, lastNoun_, lastPrep_, lastAdverb_;

 private:
  template <typename Table>
  static std::string WordFor(const Table& table, int last, int index, int from) {
    if (index < 0 || index > last) return {};
    const std::string first = FirstSynonym(table[static_cast<size_t>(index)]);
    // The word must lead back to this very entry. If verbs 4 and 9 both begin with TAKE, the
    // lookup can give one of them at most, and the other has to be written as its number or it
    // would change its meaning when compiled.
    if (!IsReferenceWord(first) || !SourceWord(first) || FindWordEntry(table, last, first, from) != index)
      return {};
    return first;
  }
  template <typename Table>
  static std::string QualifierWord(const Table& table, int last, int value) {
    if (value == 0) return "any";
    const std::string w = WordFor(table, last, value, 0);
    if (!w.empty()) return w;
    // Value 1 is tried as a word first; "none" is written when entry 1 has no usable word. Zero
    // has already been answered with "any".
    return value == 1 ? "none" : std::to_string(value);
  }
  std::string Builtin(BuiltinNames names, int value) const override {
    return BuiltinOrNamed(names, value, flagNames_, varNames_);
  }
  bool InlineText(int index) const {
    if (!MessageDeclared(index)) return false;
    const std::string& text = db_.Messages[static_cast<size_t>(index)];
    if (text.empty()) return false;
    // The text must be found once in the whole table. If messages 12 and 30 hold the same text,
    // quoting it would not say which number the entry had, so both are written by name instead.
    for (int i = 0; i <= lastMessage_; ++i)
      if (i != index && db_.Messages[static_cast<size_t>(i)] == text) return false;
    return true;
  }

  std::string Mapped(const std::map<int, std::string>& names, int number, const std::string& otherwise) {
    auto it = names.find(number);
    return it != names.end() && Usable(it->second) ? it->second : otherwise;
  }

  // Makes a name that no room, item or message has taken yet and records it. A second "hall"
  // becomes "hall_2" and a third "hall_3"; "do" becomes "do_" before the search for a free name
  // begins. Each call takes a name, so it must be called once for each thing named.
  std::string Unique(std::string name) {
    // Words the compiler reads in a name's place: the special references and
    // the clause words of an entry (a room named "do" would end its "goto").
    static const std::set<std::string> reserved = {"carried", "nowhere", "any",    "none",
                                                   "code",    "chr",     "if",     "do",
                                                   "prep",    "partp",   "adverb", "qualifier"};
    if (reserved.count(name) != 0) name += "_";
    std::string candidate = name;
    for (int n = 2; used_.count(candidate) != 0; ++n) candidate = name + "_" + std::to_string(n);
    used_.insert(candidate);
    return candidate;
  }

  // Gives -1 both for a code that is no message and for a message past the end of the table, so a
  // result of 0 or more can index Messages. The room must be within the room table.
  int DescriptionIndex(int room) const {
    const int code = w_.state.RoomTable[static_cast<size_t>(room)][yarn::ROOM_DESCRIPTION];
    const int index = yarn::MessageOfDescription(code);
    return index >= 0 && index <= lastMessage_ ? index : -1;
  }

  void NameRooms() {
    roomNames_.assign(static_cast<size_t>(std::max(lastRoom_ + 1, 0)), "");
    for (int r = 0; r <= lastRoom_; ++r) {
      const auto& row = w_.state.RoomTable[static_cast<size_t>(r)];
      // An all-zero row 0 keeps its empty name, which is how Rooms knows to leave it out. Other
      // rows are named even when they are all zero.
      if (r == 0 && std::all_of(row.begin(), row.end(), [](int16_t v) { return v == 0; })) continue;
      const int desc = DescriptionIndex(r);
      std::string name = desc >= 0 ? NameFromText(db_.Messages[static_cast<size_t>(desc)]) : "";
      // The source map's name comes first, then one made from the description's text, then "room"
      // with the number, which covers a room whose text gives no name.
      name = Mapped(map_.rooms, r, name);
      roomNames_[static_cast<size_t>(r)] = Unique(name.empty() ? "room" + std::to_string(r) : name);
    }
  }
  void NameItems() {
    itemNames_.assign(static_cast<size_t>(std::max(lastItem_ + 1, 0)), "");
    for (int i = 0; i <= lastItem_; ++i) {
      const std::string name = Mapped(map_.items, i, NameFromText(db_.ItemName[static_cast<size_t>(i)]));
      itemNames_[static_cast<size_t>(i)] = Unique(name.empty() ? "item" + std::to_string(i) : name);
    }
  }
  // Every non-empty message is declared; a room's description is declared in
  // the room's block and named after it.
  void NameMessages() {
    messageNames_.assign(static_cast<size_t>(std::max(lastMessage_ + 1, 0)), "");
    for (int r = 0; r <= lastRoom_; ++r) {
      const int desc = DescriptionIndex(r);
      // The first room to use a description owns it. When rooms 2 and 5 share message 14, room 2
      // declares it and room 5 refers to it by name, so the message is not declared twice.
      if (roomNames_[static_cast<size_t>(r)].empty() || desc < 0 || owner_.count(desc) != 0) continue;
      owner_[desc] = r;
      ownedBy_[r] = desc;
      // For a room named "hall" the fallback name is "hall_text". An owned description gets a name
      // even when its text is empty, since the room's line refers to it.
      messageNames_[static_cast<size_t>(desc)] =
          Unique(Mapped(map_.messages, desc, roomNames_[static_cast<size_t>(r)] + "_text"));
    }
    // The second pass names what no room owns. An empty message that is not a description stays
    // unnamed, gets no declaration and is referred to by number.
    for (int m = 0; m <= lastMessage_; ++m) {
      if (!messageNames_[static_cast<size_t>(m)].empty() || db_.Messages[static_cast<size_t>(m)].empty())
        continue;
      messageNames_[static_cast<size_t>(m)] = Unique(Mapped(map_.messages, m, "msg" + std::to_string(m)));
    }
  }

  const World& w_;
  const AdventureDatabase& db_;
  const yarn::SourceMap& map_;
  // Indexed by room, item and message number. An empty string in the room or message list means
  // that the source does not declare that number; items always get a name.
  std::vector<std::string> roomNames_, itemNames_, messageNames_;
  std::map<int, std::string> flagNames_, varNames_;
  // Two views of one pairing: owner_ leads from a message to its room and ownedBy_ from the room
  // to its message. NameMessages fills both together, so they agree.
  std::map<int, int> owner_, ownedBy_;
  std::set<std::string> used_;
};

// What the compiler fills in for an entry of a word list that the source
// does not declare.
std::string DefaultWordEntry(int index, bool qualifierList) {
  return index == 0 || (qualifierList && index == 1) ? ",," : "";
}

// A word-list entry as bare words when they give back the same text.
std::string WordListBody(const std::string& entry) {
  std::vector<std::string> words = WordElements(entry);
  // Joining the words again must give the stored text exactly. An entry with odd commas or no
  // words fails this test and is written as quoted text, which keeps it unchanged.
  bool plain = !words.empty() && JoinWordElements(words) == entry;
  for (const std::string& w : words) plain = plain && SourceWord(w);
  if (!plain) return QuoteText(entry);
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

template <typename Table>
void WordList(std::string& out, const char* keyword, const char* plural, const Table& table, int last,
              bool qualifierList) {
  // Entries that equal the compiler's default get no line. The last number is therefore stated
  // when the table ends in such entries: with entry 10 the highest written and the table ending at
  // 12, "last verbs 12" keeps the two empty ones.
  int highest = -1;
  for (int i = 0; i <= last; ++i) {
    const std::string& entry = table[static_cast<size_t>(i)];
    if (entry == DefaultWordEntry(i, qualifierList)) continue;
    out += std::string(keyword) + " " + std::to_string(i) + ": " + WordListBody(entry) + "\n";
    highest = i;
  }
  if (last > highest) out += std::string("last ") + plural + " " + std::to_string(last) + "\n";
}

// A substitution entry as its words and replacement when they give back the
// same text: ,GRAB,SNATCH,=TAKE, is GRAB SNATCH = TAKE.
std::string SubstitutionBody(const std::string& entry) {
  std::vector<std::string> elements = WordElements(entry);
  // The short form needs at least one word and a last element that begins with "=". The empty test
  // must come before the look at its first character.
  if (elements.size() >= 2 && !elements.back().empty() && elements.back()[0] == '=' &&
      JoinWordElements(elements) == entry) {
    std::string out;
    bool plain = true;
    for (size_t i = 0; i + 1 < elements.size(); ++i) {
      plain = plain && SourceWord(elements[i]);
      out += elements[i] + " ";
    }
    const std::string replacement = elements.back().substr(1);
    // One unfit word or replacement makes the whole short form unusable; the text built so far is
    // dropped and the entry is quoted as it stands.
    plain = plain && yarn::CanWriteText(replacement);
    out += "= ";
    if (replacement.empty()) {
      out += "\"\"";
    } else {
      out += QuoteText(replacement);
    }
    if (plain) return out;
  }
  return QuoteText(entry);
}

// The two special places are tested before the room lookup. Unique keeps rooms from being named
// "carried" or "nowhere", so these words cannot be confused with a room.
std::string Location(const SourceNamer& names, int16_t location) {
  if (location == yarn::ITEM_CARRIED) return "carried";
  if (location == yarn::ITEM_NOWHERE) return "nowhere";
  return names.Room(location);
}

void Rooms(std::string& out, const World& world, const SourceNamer& names) {
  bool any = false;
  for (int r = 0; r <= names.lastRoom_; ++r) {
    if (names.RoomName(r).empty()) continue;
    if (!any) out += "\n# Rooms\n";
    any = true;
    const auto& row = world.state.RoomTable[static_cast<size_t>(r)];
    const int owned = names.OwnedMessage(r);
    if (owned >= 0) {
      out += "message " + std::to_string(owned) + ": " + names.MessageName(owned) + " " +
             QuoteText(world.db.Messages[static_cast<size_t>(owned)]) + "\n";
    }
    out += "room " + std::to_string(r) + ": " + names.RoomName(r);
    out += " desc " + names.DescriptionCode(row[yarn::ROOM_DESCRIPTION]);
    out += " picture " + std::to_string(row[yarn::ROOM_PICTURE]) + "\n";
    std::string exits;
    for (int d = 0; d < 6; ++d) {
      // Zero in a direction column means no exit, so it is left out of the line.
      if (row[static_cast<size_t>(d)] == 0) continue;
      exits += std::string(exits.empty() ? "" : " ") + std::string(yarn::kDirectionWords[d]) + " " +
               names.Room(row[static_cast<size_t>(d)]);
    }
    if (!exits.empty()) out += "  " + exits + "\n";
  }
  // When the table holds nothing but an undeclared room 0, no room line shows that the table
  // exists, so its end is stated. In longer tables the highest room has a line of its own.
  if (names.lastRoom_ == 0 && names.RoomName(0).empty()) out += "last rooms 0\n";
}

void Items(std::string& out, const World& world, const SourceNamer& names) {
  if (names.lastItem_ >= 0) out += "\n# Items\n";
  for (int i = 0; i <= names.lastItem_; ++i) {
    const auto at = static_cast<size_t>(i);
    out += "item " + std::to_string(i) + ": " + names.Item(i) + " " + QuoteText(world.db.ItemName[at]);
    out += " at " + Location(names, world.state.ItemLocation[at]);
    out += " noun " + names.NounWord(world.db.ItemNoun[at], false);
    int flags = world.state.ItemFlags[at];
    if ((flags & yarn::ITEM_FLAG_LIGHT) != 0) {
      out += " light";
      // The light bit is cleared once it has been written as a word, so that it is not counted
      // again in the number that follows. Bits without a word are kept in that number.
      flags &= ~yarn::ITEM_FLAG_LIGHT;
    }
    if (flags != 0) out += " flags " + std::to_string(static_cast<int16_t>(flags));
    out += "\n";
  }
}

void Entries(std::string& out, const World& world, const SourceNamer& names) {
  const auto& h = world.db.header;
  const int size = yarn::LastIndex(h.MaxActionWord, yarn::kActionTableCapacity) + 1;
  // The size is held at 0 or more before the cast, because a negative int turned into size_t would
  // make an enormous span.
  const std::span<const int16_t> table(world.db.ActionTable.data(), static_cast<size_t>(std::max(size, 0)));
  out += "\n# Action table\n";
  for (const TablePiece& piece : SplitTable(table)) {
    if (piece.raw) {
      // The reason an entry stays raw goes into the source as a comment line, and the elements
      // follow as plain numbers.
      out += "# entry " + std::to_string(piece.entryNumber) + " at element " + std::to_string(piece.start) +
             " stays raw: " + piece.problem + "\n";
      out += "raw";
      for (size_t i = 0; i < piece.elements.size(); ++i) {
        // Sixteen numbers go on a line. Element 16 starts a new line with two spaces, one from
        // here and one from the separator below.
        if (i > 0 && i % 16 == 0) out += "\n ";
        out += " " + std::to_string(piece.elements[i]);
      }
      out += "\n";
      continue;
    }
    out += EntryLine(FormatEntry(piece.entry, names), 100, "  ") + "\n";
  }
}

}  // namespace

std::string Decompile(const World& world, std::string_view databaseName, const yarn::SourceMap& map) {
  const AdventureDatabase& db = world.db;
  const auto& h = db.header;
  // The names are settled before a line is written, because the start and treasure rooms near the
  // top already refer to rooms that are declared further down.
  SourceNamer names(world, map);
  std::string out;
  out += "# " + std::string(databaseName) + ", decompiled by yarnkit\n";
  // The tables as they stand, also where a game could not run on them.
  out += "exact\n";
  out += "game " + QuoteText(h.DatabaseId) + "\n";
  out += "version " + std::to_string(h.DatabaseVersion) + "\n";
  out += "carry_limit " + std::to_string(h.InitialCarryLimit) + "\n";
  out += "start " + names.Room(h.StartRoom) + "\n";
  out += "treasure " + names.Room(h.InitialTreasureRoom) + "\n";
  for (const ReservedHeaderField& field : ReservedHeaderFields())
    if (h.*field.member != 0) out += field.keyword + " " + std::to_string(h.*field.member) + "\n";

  out += "\n# Vocabulary\n";
  WordList(out, "verb", "verbs", db.VerbWords, names.lastVerb_, false);
  WordList(out, "noun", "nouns", db.NounWords, names.lastNoun_, false);
  WordList(out, "prep", "preps", db.PrepositionWords, names.lastPrep_, true);
  WordList(out, "adverb", "adverbs", db.AdverbWords, names.lastAdverb_, true);
  // Substitutions are written without numbers, so their place in the source is their number: none
  // may be skipped or moved, not even an empty one.
  const int lastSubstitution = db.LastText(yarn::TextTableId::Substitutions);
  for (int i = 0; i <= lastSubstitution; ++i)
    out += "substitute " + SubstitutionBody(db.SubstitutionList[static_cast<size_t>(i)]) + "\n";

  out += "\n# Messages\n";
  int highest = -1;
  for (int m = 0; m <= names.lastMessage_; ++m) {
    // Owned messages count towards the highest declared number although their lines come later, in
    // the Rooms section. The "last messages" line is thus written just when the table ends in
    // undeclared messages.
    if (names.MessageDeclared(m)) highest = m;
    if (!names.MessageDeclared(m) || names.IsOwned(m)) continue;
    out += "message " + std::to_string(m) + ": " + names.MessageName(m) + " " +
           QuoteText(db.Messages[static_cast<size_t>(m)]) + "\n";
  }
  if (names.lastMessage_ > highest) out += "last messages " + std::to_string(names.lastMessage_) + "\n";

  Rooms(out, world, names);
  Items(out, world, names);

  const int lastOverlay = yarn::LastIndex(h.MaxPictureOverlay, yarn::kOverlayCapacity);
  if (lastOverlay >= 0) out += "\n# Picture overlays\n";
  for (int i = 0; i <= lastOverlay; ++i) {
    const yarn::PictureOverlay& o = db.PictureOverlays[static_cast<size_t>(i)];
    out +=
        "overlay " + names.Room(o.room) + " " + names.Item(o.item) + " " + std::to_string(o.picture) + "\n";
  }
  const int lastSpare = yarn::LastIndex(h.MaxSpareValue, yarn::kSpareValueCapacity);
  for (int i = 0; i <= lastSpare; ++i) {
    // Unlike raw elements, spare values repeat their keyword on each line of sixteen: values 0 to
    // 15 follow the first "spare" and value 16 starts the second.
    if (i % 16 == 0) out += i == 0 ? "spare" : "\nspare";
    out += " " + std::to_string(db.SpareValues[static_cast<size_t>(i)]);
  }
  if (lastSpare >= 0) out += "\n";

  // The flags and variables the source map names.
  std::string values;
  // The lines are gathered in `values` first, so that the heading appears when there is at least
  // one name to declare.
  auto declare = [&](const char* kind, const std::map<int, std::string>& named) {
    for (const auto& [number, name] : named)
      values += std::string(kind) + " " + std::to_string(number) + ": " + name + "\n";
  };
  declare("flag", names.FlagNames());
  declare("var", names.VarNames());
  if (!values.empty()) out += "\n# Flags and variables\n" + values;

  Entries(out, world, names);
  return out;
}

}  // namespace yarnkit
