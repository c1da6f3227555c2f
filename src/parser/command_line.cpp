// The command line and its words: upper-casing, preparing the typed line
// (padding, possessives, punctuation, the database's word substitutions) and
// cutting it into the word table. Everything works in place on CommandLine,
// whose capacity is reserved, so a turn allocates nothing here.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "core/interpreter.h"
#include "parser/parser.h"
#include "parser/word_lists.h"
#include "text/output.h"
#include "util/int16.h"

namespace yarn {

namespace {

constexpr size_t npos = std::string::npos;

// The row of a substitution plan's filing for the elements without characters.
constexpr size_t kUnfiled = 64;

// Blanked in this order.
constexpr std::array<char, 11> PunctuationTable = {'.', ',', ';', ':', '!', '(', ')', '?', '-', '\'', '='};

// The same as a table by character, so that the line is blanked in one pass.
constexpr std::array<bool, 256> MakePunctuationMarks() {
  std::array<bool, 256> marks{};
  for (char mark : PunctuationTable) marks[static_cast<unsigned char>(mark)] = true;
  return marks;
}
constexpr std::array<bool, 256> kPunctuationMarks = MakePunctuationMarks();

// The longest the substitutions may make the prepared line: what CommandLine
// and MessageOut (which receives the line in debug mode) have reserved, less
// room for the blank that PrintMessage appends. A substitution that would go
// past it is not made, so a database whose replacements keep growing the line
// cannot exhaust memory.
constexpr size_t kLongestPreparedLine = 1000;

// Cuts out every "'S"; a cut can bring a new pair together ("''SS" goes
// whole). One pass does it: a kept quote waits for an S to cancel it, the way
// a bracket waits for its closing one, and the result is the same whichever
// pair is cut first.
void RemovePossessives(std::string& line) {
  size_t p = line.find('\'');
  if (p == npos) return;
  size_t kept = p;
  for (; p < line.size(); ++p) {
    const char c = line[p];
    if (c == 'S' && kept > 0 && line[kept - 1] == '\'') {
      --kept;
    } else {
      line[kept++] = c;
    }
  }
  line.resize(kept);
}

// Where `element` occurs with a blank on each side, its leading blank at or
// after `from`: the position of the element's first character, or npos.
size_t FindPattern(std::string_view line, std::string_view element, size_t from) {
  for (size_t p = line.find(element, from + 1); p != npos; p = line.find(element, p + 1)) {
    const size_t after = p + element.size();
    if (line[p - 1] == ' ' && after < line.size() && line[after] == ' ') return p;
  }
  return npos;
}

// Removes one blank of the first pair of blanks in a row until no pair is
// left, which shortens every run of blanks to one blank. `mark` keeps pointing
// at the same character; when that is a blank that goes, at the blank of its
// run that stays.
void CollapseBlanks(std::string& line, size_t& mark) {
  size_t kept = 0;
  size_t newMark = mark;
  for (size_t i = 0; i < line.size(); ++i) {
    const bool drop = line[i] == ' ' && kept > 0 && line[kept - 1] == ' ';
    if (i == mark) newMark = drop ? kept - 1 : kept;
    if (!drop) line[kept++] = line[i];
  }
  if (mark >= line.size()) newMark = kept;
  line.resize(kept);
  mark = newMark;
}

// CollapseBlanks for a line whose runs of blanks were all one blank before
// line[first..last) changed, where a change can only have made a run longer
// (at its ends, or inside the changed text): the same result without reading
// the whole line again.
void CollapseBlanksIn(std::string& line, size_t first, size_t last, size_t& mark) {
  size_t kept = first;
  size_t newMark = mark;
  for (size_t i = first; i < last; ++i) {
    const bool drop = line[i] == ' ' && kept > 0 && line[kept - 1] == ' ';
    if (i == mark) newMark = drop ? kept - 1 : kept;
    if (!drop) line[kept++] = line[i];
  }
  const size_t removed = last - kept;
  if (removed > 0) line.erase(kept, removed);
  if (mark >= last) newMark = mark - removed;
  mark = newMark;
}

// The replacement of the element that begins at `elementStart` of `entry`:
// the text from the first "=" at or after it to the next ",". An entry whose
// text ends without that "," gives the rest of the entry.
std::string_view ReplacementOf(std::string_view entry, size_t elementStart) {
  const size_t equals = entry.find('=', elementStart);
  if (equals == npos) return {};
  const size_t end = entry.find(',', equals + 1);
  return entry.substr(equals + 1, end == npos ? npos : end - equals - 1);
}

// Replaces every whole-word occurrence of `element` by `replacement`,
// collapsing double blanks after each replacement. Each search starts again at
// the start of the line, so occurrences made by a replacement or a collapse
// are replaced too; only an element whose replacement holds the element
// itself would then never end, and for it the search goes on after the
// inserted text, so each of its occurrences is replaced once.
// Returns whether the line changed.
//
// Once the first replacement has collapsed the whole line, a replacement can
// only lengthen the runs of blanks at its ends or inside it, and only an
// occurrence that reaches into it can be new (the line before it held none):
// the collapse is made there, and the search starts again just before it,
// with the same result as from the start and without the cost of reading the
// whole line at every occurrence.
bool Substitute(std::string& line, std::string_view element, std::string_view replacement, bool holdsItself) {
  // Removing a word: taking one out makes no other, as words lie between
  // blanks, so every occurrence in the line as it is goes, and then every run
  // of blanks is made one: the same result in one pass and one collapse
  // instead of a cut and a search for each occurrence.
  if (replacement.empty() && !element.empty() && element.find(' ') == npos &&
      line.size() - element.size() <= kLongestPreparedLine) {
    bool changed = false;
    for (size_t p = FindPattern(line, element, 0); p != npos;
         p = FindPattern(line, element, p + element.size())) {
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(p), element.size(), ' ');
      changed = true;
    }
    size_t mark = 0;
    if (changed) CollapseBlanks(line, mark);
    return changed;
  }
  size_t from = 0;
  for (bool changed = false;; changed = true) {
    const size_t p = FindPattern(line, element, from);
    if (p == npos) return changed;
    if (line.size() - element.size() + replacement.size() > kLongestPreparedLine) return changed;
    line.replace(p, element.size(), replacement);
    size_t after = p + replacement.size();
    // The first collapse may join words anywhere: the search starts again
    // from the start of the line after it.
    size_t again = 0;
    if (changed) {
      CollapseBlanksIn(line, p - 1, std::min(after + 1, line.size()), after);
      again = p > element.size() + 2 ? p - element.size() - 2 : 0;
    } else {
      CollapseBlanks(line, after);
    }
    from = holdsItself ? after : again;
  }
}

// Every element of the list in the order made: every entry from the first
// to the last, and in an entry every element from left to right. An element
// that begins with "=" is the replacement of the elements before it; it is
// searched for like any other element. The first character of an entry is a
// separator.
template <typename Visit>
void ForEachElement(const AdventureDatabase& db, Visit visit) {
  const int last = LastIndex(db.header.MaxSubstitution, kSubstitutionCapacity);
  for (int e = 0; e <= last; ++e) {
    const std::string_view entry = db.SubstitutionList[static_cast<size_t>(e)];
    size_t start = 1;
    while (start < entry.size()) {
      size_t end = entry.find(',', start);
      if (end == npos) end = entry.size();  // the last element lacks its ","
      visit(e, entry, start, end);
      start = end + 1;
    }
  }
}

uint64_t CharacterBit(char c) {
  return uint64_t{1} << (static_cast<unsigned char>(c) & 63);
}

uint64_t CharacterBits(std::string_view text) {
  uint64_t bits = 0;
  for (char c : text) bits |= CharacterBit(c);
  return bits;
}

// What a substitution element needs of a line to occur in it: its
// characters, the first characters of its words (each after a blank) and
// their last ones (each before a blank), as bits.
struct LineBits {
  uint64_t characters = 0;
  uint64_t starts = 0;
  uint64_t ends = 0;

  LineBits() = default;
  explicit LineBits(std::string_view line) {
    for (char c : line) Add(c);
  }
  // The line's next character.
  void Add(char c) {
    const uint64_t bit = CharacterBit(c);
    characters |= bit;
    if (blankBefore_) starts |= bit;
    blankBefore_ = c == ' ';
    if (blankBefore_) ends |= before_;
    before_ = bit;
  }
  bool MayHold(const SubstitutionElement& e) const {
    return (e.characters & ~characters) == 0 && (e.first & starts) != 0 && (e.last & ends) != 0;
  }

 private:
  uint64_t before_ = 0;  // the bit of the character before, 0 at the start
  bool blankBefore_ = false;
};

// `lineBits` are the line's as it comes.
void ApplySubstitutions(const SubstitutionPlan& plan, const AdventureDatabase& db, std::string& line,
                        LineBits lineBits) {
  if (!plan.built) {
    ForEachElement(db, [&](int, std::string_view entry, size_t start, size_t end) {
      const std::string_view element = entry.substr(start, end - start);
      const std::string_view replacement = ReplacementOf(entry, start);
      Substitute(line, element, replacement, HoldsWholeWord(replacement, element));
    });
    return;
  }
  // An element can only occur in a line that has all its characters, with
  // a word that begins with its first and one that ends with its last. The
  // elements are taken in their order, 64 at a time: those filed under a
  // character that begins a word of the line, and of these the ones that
  // pass the rest. A line changed by a substitution is looked at again for
  // the elements after the one that changed it.
  const auto filedUnder = [&](uint64_t bits, size_t w) {
    uint64_t any = plan.filed[kUnfiled * plan.words + w];
    for (; bits != 0; bits &= bits - 1)
      any |= plan.filed[static_cast<size_t>(std::countr_zero(bits)) * plan.words + w];
    return any;
  };
  for (size_t w = 0; w < plan.words; ++w) {
    for (uint64_t candidates = filedUnder(lineBits.starts, w); candidates != 0;) {
      const int bit = std::countr_zero(candidates);
      candidates &= candidates - 1;
      const SubstitutionElement& e = plan.elements[w * 64 + static_cast<size_t>(bit)];
      if (!lineBits.MayHold(e)) continue;
      const std::string_view entry = db.SubstitutionList[static_cast<size_t>(e.entry)];
      const std::string_view element =
          entry.substr(static_cast<size_t>(e.start), static_cast<size_t>(e.length));
      const std::string_view replacement =
          entry.substr(static_cast<size_t>(e.replacementStart), static_cast<size_t>(e.replacementLength));
      if (!Substitute(line, element, replacement, e.holdsItself)) continue;
      lineBits = LineBits(line);
      // The elements after this one, as filed under the changed line's characters.
      candidates = bit == 63 ? 0 : filedUnder(lineBits.starts, w) & (~uint64_t{0} << (bit + 1));
    }
  }
}

}  // namespace

void PlanSubstitutions(Interpreter& in) {
  SubstitutionPlan& plan = in.substitutionPlan;
  plan.built = false;
  plan.elements.clear();
  ForEachElement(in.world.db, [&](int e, std::string_view entry, size_t start, size_t end) {
    SubstitutionElement element;
    const std::string_view text = entry.substr(start, end - start);
    const std::string_view replacement = ReplacementOf(entry, start);
    element.entry = static_cast<int16_t>(e);
    element.start = static_cast<int16_t>(start);
    element.length = static_cast<int16_t>(text.size());
    element.replacementStart =
        static_cast<int16_t>(replacement.empty() ? 0 : replacement.data() - entry.data());
    element.replacementLength = static_cast<int16_t>(replacement.size());
    element.holdsItself = HoldsWholeWord(replacement, text);
    element.characters = CharacterBits(text);
    if (!text.empty()) {
      element.first = CharacterBit(text.front());
      element.last = CharacterBit(text.back());
    }
    plan.elements.push_back(element);
  });
  plan.words = (plan.elements.size() + 63) / 64;
  plan.filed.assign((kUnfiled + 1) * plan.words, 0);
  for (size_t i = 0; i < plan.elements.size(); ++i) {
    const SubstitutionElement& e = plan.elements[i];
    const size_t row = e.length == 0 ? kUnfiled : static_cast<size_t>(std::countr_zero(e.first));
    plan.filed[row * plan.words + i / 64] |= uint64_t{1} << (i % 64);
  }
  plan.built = true;
}

void PrepareCommandLine(Interpreter& in) {
  std::string& line = in.parser.CommandLine;
  // Every word, the first and the last included, gets a blank on each side.
  const size_t typed = line.size();
  line.resize(typed + 2);
  std::memmove(line.data() + 1, line.data(), typed);
  line.front() = ' ';
  line.back() = ' ';
  RemovePossessives(line);
  LineBits bits;
  for (char& c : line) {
    if (kPunctuationMarks[static_cast<unsigned char>(c)]) c = ' ';
    bits.Add(c);
  }
  ApplySubstitutions(in.substitutionPlan, in.world.db, line, bits);
  if (in.settings.DebugLevel != 0) {
    in.MessageOut.assign(line);
    PrintMessage(in);
    EndLine(in);
  }
}

void ClearWordTable(ParserState& parser) {
  // Only rows 0..LastWord are ever read; a row past them may still hold a
  // word of an earlier line, which nothing reads before a split writes it.
  const int last = std::min(parser.LastWord, kWordTableRows - 1);
  for (int r = 0; r <= last; ++r) {
    WordRow& row = parser.WordTable[static_cast<size_t>(r)];
    row.type = 0;
    row.length = 0;
  }
}

void SplitWords(Interpreter& in) {
  ParserState& parser = in.parser;
  const std::string_view line = parser.CommandLine;
  parser.LastWord = -1;
  size_t p = 0;
  while (p < line.size()) {
    if (line[p] == ' ') {
      ++p;
      continue;
    }
    if (++parser.LastWord == kWordTableRows) {
      parser.LastWord = kWordTableRows - 1;
      Print(in, "Too many words!");
      parser.CommandRejected = true;
      return;
    }
    size_t end = p + 1;
    while (end < line.size() && line[end] != ' ') ++end;
    WordRow& row = parser.WordTable[static_cast<size_t>(parser.LastWord)];
    row.start = static_cast<int16_t>(p);
    row.length = static_cast<int16_t>(end - p);
    // The answer to a disambiguation question is read into MessageOut, so
    // the word's text in CommandLine stays valid meanwhile.
    ClassifyWord(in, line.substr(p, end - p), parser.LastWord == 0, row.type, row.index);
    p = end;
  }
}

std::string_view WordText(const ParserState& parser, int row) {
  if (row < 0 || row >= kWordTableRows) return {};
  const WordRow& r = parser.WordTable[static_cast<size_t>(row)];
  const std::string_view line = parser.CommandLine;
  if (r.start < 0 || r.length <= 0 || static_cast<size_t>(r.start) >= line.size()) return {};
  return line.substr(static_cast<size_t>(r.start), static_cast<size_t>(r.length));
}

void DumpWords(Interpreter& in) {
  const ParserState& parser = in.parser;
  for (int r = 0; r <= parser.LastWord; ++r) {
    const WordRow& row = parser.WordTable[static_cast<size_t>(r)];
    std::string& text = in.MessageOut;
    text.assign(WordText(parser, r));
    text.push_back(':');
    AppendNumberText(text, row.type);
    text.push_back(' ');
    AppendNumberText(text, row.index);
    PrintMessage(in);
  }
  EndLine(in);
}

}  // namespace yarn
