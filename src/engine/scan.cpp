// The action scan. One scan walks the action table entry by entry: an entry is
// read (header, verb, noun), selected or skipped, its conditions evaluated,
// and its actions run; the scan then ends, goes on with the next entry, or
// jumps (a restart, a loop back). The mode follows from the command's Verb,
// which every test reads afresh, since actions may replace the command.
#include "engine/scan.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/engine_error.h"
#include "core/interpreter.h"
#include "engine/conditions.h"
#include "engine/encoding.h"
#include "engine/handlers.h"
#include "engine/opcode_table.h"
#include "engine/reading.h"
#include "engine/trace_names.h"
#include "text/output.h"
#include "util/int16.h"

namespace yarn {

namespace {

// Far beyond any real game; a table whose loops never end stops here.
constexpr long kMaxEntriesPerScan = 1000000;

// Where the scan goes next.
enum class Step { ReadEntry, SkipEntry, EndScan, Done };

bool CommandPass(const Interpreter& in) {
  return in.parser.command.Verb != 0;
}
bool DebugOn(const Interpreter& in) {
  return in.settings.DebugLevel != 0;
}

void TraceNumber(Interpreter& in, std::string_view word, int number) {
  if (!DebugOn(in)) return;
  in.MessageOut.assign(word);
  AppendNumberText(in.MessageOut, number);
  PrintMessage(in);
}

// The action about to run: its opcode, or with a source map its name and
// arguments.
void TraceAction(Interpreter& in, int opcode) {
  if (!DebugOn(in)) return;
  if (in.SourceLines().empty()) return TraceNumber(in, "ACT:", opcode);
  in.MessageOut.assign("ACT:");
  AppendActionName(in.MessageOut, in, opcode);
  PrintMessage(in);
}

void TraceText(Interpreter& in, std::string_view text) {
  if (DebugOn(in)) Print(in, text);
}

void ResetScan(Interpreter& in) {
  ScanState& s = in.scan;
  s.TablePos = -1;
  s.EntryNumber = -1;
  s.EntryStart = 0;
  s.ActionEnd = 0;
  s.DidSomething = false;
  s.ContinuationMode = false;
  s.ScanRequest = NoRequest;
  s.LoopTop = -1;
  s.LoopMarkPending = false;
  s.LoopBreak = false;
  s.CurrentOpcode = 0;
  s.EntriesRead = 0;
  s.LastSentBack = {-1, -1};
  in.parser.CommandRejected = true;
  in.Flag(FLAG_ENTRY_FAILED) = kFalse;
  // A command pass starts at the first command entry: the automatic entries
  // before it are not walked for every command.
  if (CommandPass(in) && s.FirstCommandEntryKnown) {
    s.TablePos = s.FirstCommandEntry.position;
    s.EntryNumber = s.FirstCommandEntry.entry;
  }
}

// Reads the qualifier area of a command entry, word by word, for the three
// phases of matching: prepositions, participle pairs, adverbs.
class QualifierMatch {
 public:
  QualifierMatch(Interpreter& in, int areaEnd) : in_(in), end_(areaEnd), cmd_(in.parser.command) {}

  bool Matches() { return Prepositions() && Participles() && Adverbs(); }

 private:
  bool Exhausted() const { return in_.scan.TablePos >= end_; }
  void Read() { word_ = DecodeQualifier(ReadTableElement(in_)); }
  bool Is(QualifierKind kind) const { return word_.kind == kind; }
  void DropPairNoun() { NextValue(in_); }

  // Alternatives for Prep; an area that does not start with one is not tested.
  bool Prepositions() {
    if (Exhausted()) return true;
    Read();
    if (!Is(QualifierKind::Preposition)) return true;
    while (!QualifierAccepts(word_.value, cmd_.Prep)) {
      if (Exhausted()) return false;
      Read();
      if (!Is(QualifierKind::Preposition)) return false;
    }
    return true;
  }

  // One pair must match Partp and Noun2; an entry without pairs accepts only
  // a command without a participle.
  bool Participles() {
    for (;;) {
      if (Exhausted()) return cmd_.Partp == 0;
      if (Is(QualifierKind::Participle)) break;
      Read();
    }
    for (;;) {
      if (word_.value == 1 && cmd_.Partp == 0) return true;  // its noun stays unread
      if (word_.value == 0 || word_.value == cmd_.Partp) {
        int16_t noun = NextValue(in_);
        if (noun == 0 || noun == cmd_.Noun2) {
          if (!Exhausted()) Read();
          return true;
        }
      } else {
        DropPairNoun();
      }
      if (Exhausted()) return false;
      Read();
      if (!Is(QualifierKind::Participle)) return false;
    }
  }

  // Alternatives for Adverb. Words of other kinds before the first adverb
  // word are passed over; once testing has begun, every word read is tested
  // as an adverb word whatever its kind.
  bool Adverbs() {
    if (Exhausted() && !Is(QualifierKind::Adverb)) return true;
    while (!Is(QualifierKind::Adverb)) {
      if (Is(QualifierKind::Participle)) DropPairNoun();
      if (Exhausted()) return true;
      Read();
    }
    for (;;) {
      if (QualifierAccepts(word_.value, cmd_.Adverb)) return true;
      if (Exhausted()) return false;
      Read();
    }
  }

  Interpreter& in_;
  int end_;
  const AnalysedCommand& cmd_;
  QualifierWord word_;  // kind None before the first read
};

// The failure replies of a command pass.
void FailCommand(Interpreter& in, std::string_view reply) {
  in.Flag(FLAG_COMMAND_FAILED) = kTrue;
  Print(in, reply);
  EndLine(in);
  IgnoreRestOfInput(in);
}

Step EndScan(Interpreter& in) {
  ScanState& s = in.scan;
  if (s.ScanRequest == KeepScanning) {
    // The entry at hand is not examined again; the scan goes on after it.
    s.ScanRequest = NoRequest;
    return Step::SkipEntry;
  }
  if (!CommandPass(in)) return Step::Done;
  if (in.parser.CommandRejected) {
    FailCommand(in, "I didn't completely understand your commmand.");
  } else if (!s.DidSomething) {
    FailCommand(in, "I can't do that yet.");
  }
  return Step::Done;
}

Step NextOrEnd(Interpreter& in) {
  return in.scan.TablePos < in.world.db.header.MaxActionWord ? Step::ReadEntry : Step::EndScan;
}

Step EndOfEntry(Interpreter& in) {
  return CommandPass(in) && !in.scan.ContinuationMode ? Step::EndScan : Step::SkipEntry;
}

void PrintCode(Interpreter& in, int code) {
  const std::string* text = in.world.MessageText(code);
  if (text == nullptr) EngineError(in, "the message is outside the table");
  in.MessageOut.assign(*text);
  PrintMessage(in);
}

Step RunActions(Interpreter& in) {
  ScanState& s = in.scan;
  for (;;) {
    s.CurrentOpcode = 0;
    int opcode = ReadValue(in);
    Continue next = Continue::EndOfAction;
    if (opcode != 0) {
      s.CurrentOpcode = opcode;
      if (!IsActionOpcode(opcode)) {
        PrintCode(in, opcode);
      } else {
        TraceAction(in, opcode);
        next = RunHandler(in, opcode);
      }
    }
    if (next == Continue::ScanNextEntry) return Step::ReadEntry;
    if (next == Continue::EndOfEntry) return EndOfEntry(in);
    if (s.ScanRequest == RestartScan) {
      // The rest of the entry is dropped; the scan starts again at entry 0.
      s.ScanRequest = NoRequest;
      s.LastSentBack = {s.EntryStart - 1, s.EntryNumber};
      s.EntryNumber = -1;
      s.TablePos = -1;
      return NextOrEnd(in);
    }
    if (s.TablePos < s.ActionEnd) continue;
    if (s.TablePos > s.ActionEnd) EngineError(in, "an action reads past the end of its entry's action area");
    return EndOfEntry(in);
  }
}

// An entry whose conditions hold: its actions, from TablePos + 1.
Step RunSelected(Interpreter& in) {
  ScanState& s = in.scan;
  TraceText(in, " DID");
  s.DidSomething = true;
  s.ActionEnd = s.TablePos + s.A + 1;
  return RunActions(in);
}

// The trace of a selected entry: its number and position, and its file and
// line when the database has a source map.
void TraceEntry(Interpreter& in) {
  const ScanState& s = in.scan;
  in.MessageOut.assign("CMD:");
  AppendNumberText(in.MessageOut, s.EntryNumber);
  in.MessageOut.push_back(' ');
  AppendNumberText(in.MessageOut, s.EntryStart - 1);
  const SourceMap& map = in.SourceLines();
  if (const SourcePlace place = map.PlaceOfElement(s.EntryStart);
      place.line > 0 && !map.FileName(place.file).empty()) {
    in.MessageOut.push_back(' ');
    in.MessageOut.append(map.FileName(place.file));
    in.MessageOut.push_back(':');
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, place.line);
    in.MessageOut.append(digits, written.ptr);
  }
  PrintMessage(in);
  Print(in, "P ");
}

// A selected entry: its conditions from TablePos + 1 (`conditions`, when not
// nullptr, is that list decoded), then its actions.
Step RunEntry(Interpreter& in, const DecodedCondition* conditions) {
  in.parser.CommandRejected = false;
  if (DebugOn(in)) TraceEntry(in);
  if (!EvaluateConditions(in, conditions)) return Step::SkipEntry;
  return RunSelected(in);
}

// `conditions`: the entry's condition list decoded, or nullptr.
Step SelectEntry(Interpreter& in, int qualifierEnd, const DecodedCondition* conditions) {
  ScanState& s = in.scan;
  const AnalysedCommand& cmd = in.parser.command;
  bool continuation = false;
  if (s.ContinuationMode) {
    if (s.EntryVerb == 0 && (CommandPass(in) || s.EntryNoun == 0)) {
      continuation = true;
    } else {
      s.ContinuationMode = false;
      if (CommandPass(in)) return Step::EndScan;
    }
  }
  if (!continuation) {
    if (!CommandPass(in) && s.EntryVerb != 0) return Step::EndScan;
    if (CommandPass(in) && s.FirstCommandEntryKnown && s.EntryStart - 1 == s.FirstCommandEntry.position &&
        in.Flag(FLAG_CATCH_ALL) != 0) {
      // The catch-all entry: selected whatever the command, its conditions
      // read from right after its noun (where the decoded list starts only
      // when it has no qualifiers).
      return RunEntry(in, s.Q == 0 ? conditions : nullptr);
    }
    if (!CommandPass(in) && in.Flag(FLAG_COMMAND_FAILED) != 0) {
      in.Flag(FLAG_COMMAND_FAILED) = kFalse;
      return Step::EndScan;
    }
    if (s.EntryVerb != cmd.Verb) return Step::SkipEntry;
  }
  if ((!CommandPass(in) && !s.ContinuationMode) || (s.EntryVerb == 0 && s.EntryNoun != 0)) {
    int draw = in.random.Percent() + 1;
    if (draw > s.EntryNoun) return Step::SkipEntry;
  } else if (s.EntryNoun != 0 && s.EntryNoun != cmd.Noun) {
    return Step::SkipEntry;
  }
  // An entry without qualifiers accepts only a command without a participle.
  if (CommandPass(in) && !s.ContinuationMode &&
      !(s.Q == 0 ? cmd.Partp == 0 : QualifierMatch(in, qualifierEnd).Matches()))
    return Step::SkipEntry;
  // The conditions start right after the qualifier area, wherever matching
  // stopped inside it.
  s.TablePos = qualifierEnd;
  return RunEntry(in, conditions);
}

// The fields of an entry as LayOutEntry found them.
EntryIndex::Row RowOf(const EntryLayout& layout) {
  return {static_cast<int16_t>(layout.verb),
          static_cast<int16_t>(layout.noun),
          static_cast<int16_t>(layout.start),
          static_cast<int16_t>(layout.qualifierStart),
          static_cast<int16_t>(layout.conditionStart),
          int16_t{0},
          static_cast<uint8_t>(layout.header.Q),
          static_cast<uint8_t>(layout.header.A),
          static_cast<int16_t>(layout.last)};
}

// Makes `row` the scan's current entry, its header, verb and noun read.
// Returns the end of its qualifier area.
int LoadEntry(ScanState& s, const EntryIndex::Row& row) {
  s.EntryStart = row.start;
  s.Q = row.q;
  s.A = row.a;
  s.EntryVerb = row.verb;
  s.EntryNoun = row.noun;
  s.EntryLast = row.last;
  s.TablePos = row.qualifierStart - 1;
  return row.conditionStart - 1;
}

// Stops a scan that has read more entries than one scan may.
[[noreturn]] void RefuseEndlessScan(Interpreter& in) {
  ScanState& s = in.scan;
  if (s.LastSentBack.entry >= 0) {
    s.EntryStart = s.LastSentBack.position + 1;
    s.EntryNumber = s.LastSentBack.entry;
    s.CurrentOpcode = 0;
    EngineError(in,
                "the scan has read a million entries without ending: this entry sends it back every time");
  }
  EngineError(in, "the scan has read a million entries without ending");
}

// Counts `count` more entries as read by this scan: their numbers and the
// bound on one scan's work.
void CountEntriesRead(Interpreter& in, int count) {
  ScanState& s = in.scan;
  s.EntriesRead += count;
  if (s.EntriesRead > kMaxEntriesPerScan) RefuseEndlessScan(in);
  s.EntryNumber += count;
}

// Reads the entry after element `last` (the TablePos of the moment, passed
// along so that a skip goes straight to the next entry).
Step ReadEntry(Interpreter& in, std::span<const int16_t> table, int last) {
  ScanState& s = in.scan;
  s.CurrentOpcode = 0;
  CountEntriesRead(in, 1);
  s.EntryStart = last + 1;
  if (s.LoopMarkPending) {
    if (s.LoopTop + 1 >= kLoopStackSlots) EngineError(in, "more than 11 loops open");
    if (s.LoopTop + 1 < 0)
      EngineError(in, "a loop start falls below the loop stack: more loops forgotten than open");
    s.LoopStack[static_cast<size_t>(++s.LoopTop)] = {s.EntryStart - 1, s.EntryNumber - 1};
    s.LoopMarkPending = false;
  }
  // The whole layout is found once (or taken from the index), so that a
  // skipped entry is left with one jump; header, verb and noun count as read.
  int qualifierEnd = 0;
  const DecodedCondition* conditions = nullptr;
  const EntryIndex& index = in.entryIndex;
  if (const int e = index.EntryAt(s.EntryStart); e >= 0) {
    qualifierEnd = LoadEntry(s, index[e]);
    conditions = index.ConditionsOf(e);
  } else {
    EntryLayout layout;
    LayoutError error = LayOutEntry(table, s.EntryStart, layout);
    if (error != LayoutError::None) RefuseLayout(in, error);
    qualifierEnd = LoadEntry(s, RowOf(layout));
  }
  if (!s.FirstCommandEntryKnown && s.EntryVerb != 0) {
    s.FirstCommandEntryKnown = true;
    s.FirstCommandEntry = {s.EntryStart - 1, s.EntryNumber - 1};
  }
  return SelectEntry(in, qualifierEnd, conditions);
}

// In a command pass outside continuation mode an entry is skipped, without
// a draw or any other effect than the scan's counters, when its verb is not
// the command's, unless it is the catch-all entry. Steps over such a run of
// entries after element `last` (the end of the entry just skipped) in one go,
// leaving the scan as reading and skipping each would have; `last` becomes
// the end of the last one stepped over.
int StepOverRun(Interpreter& in, int first, int& last);

void SkipUnmatchableEntries(Interpreter& in, int& last) {
  const ScanState& s = in.scan;
  if (!CommandPass(in) || s.ContinuationMode || s.LoopMarkPending || !s.FirstCommandEntryKnown) return;
  const int first = in.entryIndex.EntryAt(last + 1);
  if (first < 0 || in.entryIndex[first].verb == in.parser.command.Verb) return;
  StepOverRun(in, first, last);
}

// The stepping of SkipUnmatchableEntries from entry `first` on, its guards
// passed; returns the entry after the run.
int StepOverRun(Interpreter& in, int first, int& last) {
  ScanState& s = in.scan;
  const EntryIndex& index = in.entryIndex;
  const int16_t verb = in.parser.command.Verb;
  const int catchAll = in.Flag(FLAG_CATCH_ALL) != 0 ? index.EntryAt(s.FirstCommandEntry.position + 1) : -1;
  // The bound on the entries of one scan is left to ReadEntry.
  const long room = kMaxEntriesPerScan - s.EntriesRead;
  const int end = static_cast<int>(std::min<long>(index.count, first + std::max(room, 0L)));
  // The run ends at the first entry of the command's verb or the catch-all
  // entry, or at the last entry laid out (the only one that may end at or
  // past the table's end, after which the scan reads no other).
  int e = first;
  if (const int next = index.NextEntryOfVerb(verb, first); next >= 0) {
    e = std::min(next, end);
    if (catchAll >= first && catchAll < e) e = catchAll;
  } else {
    while (e < end && index[e].verb != verb && e != catchAll) ++e;
  }
  const int skipped = e - first;
  if (skipped == 0) return e;
  last = index[e - 1].last;
  CountEntriesRead(in, skipped);
  LoadEntry(s, index[e - 1]);
  s.TablePos = last;
  s.CurrentOpcode = 0;
  return e;
}

// Goes on after element `last` (the end of an entry passed over, inside the
// table), as the scan does: steps over the entries that cannot match, reads
// the next entry and selects it or passes over it. While the scan has its
// index, has no loop start to mark and no trace to write, the entries are
// read here one after another for as long as each is passed over (in a
// command pass an entry of the command's verb whose noun, qualifiers or
// conditions do not match, in an automatic pass one whose chance or
// conditions fail, in continuation mode a continuation entry whose chance or
// conditions fail), with every effect ReadEntry,
// SelectEntry and RunEntry have on them; the first entry that is selected or
// that needs more than that goes the usual way.
Step ReadEntries(Interpreter& in, std::span<const int16_t> table, int last) {
  ScanState& s = in.scan;
  const EntryIndex& index = in.entryIndex;
  const AnalysedCommand& cmd = in.parser.command;
  const int maxWord = in.world.db.header.MaxActionWord;
  // After an entry that runs and lets the scan go on, the loop goes on as the
  // SkipEntry step does, with what its actions may have changed read again.
  for (;;) {
    const bool commandPass = CommandPass(in);
    // Only the entries' actions change these.
    const bool run =
        index.built && !s.LoopMarkPending && !DebugOn(in) && (!commandPass || s.FirstCommandEntryKnown);
    const int catchAll =
        commandPass && in.Flag(FLAG_CATCH_ALL) != 0 ? index.EntryAt(s.FirstCommandEntry.position + 1) : -1;
    if (!run) {
      SkipUnmatchableEntries(in, last);
      return last < maxWord ? ReadEntry(in, table, last) : EndScan(in);
    }
    // The guards of SkipUnmatchableEntries but continuation mode hold.
    const bool byVerb = commandPass && !s.ContinuationMode;
    // Entries are indexed one after another: the entry after entry e is e + 1.
    for (int e = index.EntryAt(last + 1);; e = e + 1 < index.count ? e + 1 : -1) {
      if (e < 0 || e == catchAll) return ReadEntry(in, table, last);
      if (byVerb && index[e].verb != cmd.Verb) {
        e = StepOverRun(in, e, last);
        if (last >= maxWord) return EndScan(in);
        if (e >= index.count || e == catchAll) return ReadEntry(in, table, last);
      }
      // Read as ReadEntry reads it.
      const EntryIndex::Row& row = index[e];
      s.CurrentOpcode = 0;
      CountEntriesRead(in, 1);
      const int qualifierEnd = LoadEntry(s, row);
      const DecodedCondition* conditions = index.ConditionsOf(e);
      if (!s.FirstCommandEntryKnown && row.verb != 0) {
        s.FirstCommandEntryKnown = true;
        s.FirstCommandEntry = {s.EntryStart - 1, s.EntryNumber - 1};
      }
      // Selected as SelectEntry selects it.
      bool selected = false;
      if (s.ContinuationMode) {
        // A continuation entry runs, or for a chance, draws; any other ends
        // continuation mode.
        if (row.verb != 0 || (!commandPass && row.noun != 0))
          return SelectEntry(in, qualifierEnd, conditions);
        selected = row.noun == 0 || in.random.Percent() + 1 <= row.noun;
      } else if (commandPass) {
        if (row.verb != cmd.Verb) return SelectEntry(in, qualifierEnd, conditions);
        selected = (row.noun == 0 || row.noun == cmd.Noun) &&
                   (row.q == 0 ? cmd.Partp == 0 : QualifierMatch(in, qualifierEnd).Matches());
      } else {
        if (row.verb != 0 || in.Flag(FLAG_COMMAND_FAILED) != 0)
          return SelectEntry(in, qualifierEnd, conditions);
        selected = in.random.Percent() + 1 <= row.noun;
      }
      bool ran = false;
      if (selected) {
        s.TablePos = qualifierEnd;
        in.parser.CommandRejected = false;
        // The trace is off here: a plain list goes straight to its tests.
        const bool holds = conditions != nullptr && (conditions->flags & DecodedCondition::kPlainList) != 0
                               ? EvaluatePlainList(in, conditions)
                               : EvaluateConditions(in, conditions);
        if (holds) {
          const Step next = RunSelected(in);
          if (next != Step::SkipEntry) return next;
          ran = true;
        }
      }
      // Passed over, as the scan's SkipEntry step passes over it.
      last = s.EntryLast;
      s.TablePos = last;
      if (last >= maxWord) return EndScan(in);
      if (ran) break;
    }
  }
}

}  // namespace

void IndexActionTable(Interpreter& in) {
  EntryIndex& index = in.entryIndex;
  const std::span<const int16_t> table = LoadedTable(in);
  index.built = false;
  index.count = 0;
  index.tableSize = static_cast<int>(table.size());
  index.conditions.clear();
  // A condition takes two elements at least.
  index.conditions.reserve(table.size() / 2 + 1);
  index.byVerb.clear();
  index.verbBegin.clear();
  index.nextOfVerb.clear();
  std::fill_n(index.entryAt.begin(), table.size(), int16_t{-1});
  const int maxWord = in.world.db.header.MaxActionWord;
  int highestVerb = -1;
  for (int start = 0; start < index.tableSize && index.count < EntryIndex::kMaxEntries;) {
    EntryLayout layout;
    if (LayOutEntry(table, start, layout) != LayoutError::None) break;
    const auto i = static_cast<size_t>(index.count++);
    EntryIndex::Row& row = index.rows[i];
    row = RowOf(layout);
    // Every condition takes a group of its own entry at least, so the lists
    // fit in as many conditions as the table has elements; a list that runs
    // off the table is read as the scan goes, and refused where it runs off.
    const auto first = static_cast<int16_t>(index.conditions.size() + 1);
    if (DecodeConditionList(table, layout.conditionStart, index.conditions, kActionTableCapacity))
      row.firstCondition = first;
    if (layout.verb < EntryIndex::kListedVerbs) highestVerb = std::max(highestVerb, layout.verb);
    index.entryAt[static_cast<size_t>(start)] = static_cast<int16_t>(i);
    // The scan reads another entry only while the one before ends inside.
    if (layout.last >= maxWord) break;
    start = layout.last + 1;
  }
  // The entries by verb: counted, then placed in table order.
  index.verbBegin.assign(static_cast<size_t>(highestVerb + 2), 0);
  for (int e = 0; e < index.count; ++e)
    if (const int verb = index[e].verb; verb >= 0 && verb <= highestVerb)
      ++index.verbBegin[static_cast<size_t>(verb) + 1];
  for (size_t v = 1; v < index.verbBegin.size(); ++v)
    index.verbBegin[v] = static_cast<int16_t>(index.verbBegin[v] + index.verbBegin[v - 1]);
  index.byVerb.resize(index.verbBegin.empty() ? 0 : static_cast<size_t>(index.verbBegin.back()));
  std::vector<int16_t> placed(index.verbBegin.begin(), index.verbBegin.end());
  for (int e = 0; e < index.count; ++e)
    if (const int verb = index[e].verb; verb >= 0 && verb <= highestVerb)
      index.byVerb[static_cast<size_t>(placed[static_cast<size_t>(verb)]++)] = static_cast<int16_t>(e);
  index.nextOfVerb.assign(static_cast<size_t>(index.count), static_cast<int16_t>(index.count));
  for (size_t v = 0; v + 1 < index.verbBegin.size(); ++v)
    for (int k = index.verbBegin[v]; k + 1 < index.verbBegin[v + 1]; ++k)
      index.nextOfVerb[static_cast<size_t>(index.byVerb[static_cast<size_t>(k)])] =
          index.byVerb[static_cast<size_t>(k) + 1];
  index.built = true;
}

void ActionScan(Interpreter& in) {
  ResetScan(in);
  const std::span<const int16_t> table = LoadedTable(in);
  Step step = Step::ReadEntry;
  for (;;) {
    switch (step) {
      case Step::ReadEntry: {
        // The loop over entries reads the next entry as ReadEntry does, and
        // steps over a run of entries that cannot match as reading and
        // skipping them would; it takes only a position inside the table.
        const int last = in.scan.TablePos;
        step = last < in.world.db.header.MaxActionWord ? ReadEntries(in, table, last)
                                                       : ReadEntry(in, table, last);
        break;
      }
      case Step::SkipEntry: {
        // Advancing past the entry: to its last element, by its layout.
        const int last = in.scan.EntryLast;
        in.scan.TablePos = last;
        step = last < in.world.db.header.MaxActionWord ? ReadEntries(in, table, last) : EndScan(in);
        break;
      }
      case Step::EndScan:
        step = EndScan(in);
        break;
      case Step::Done:
        in.scan.CurrentOpcode = 0;
        return;
    }
  }
}

void IgnoreRestOfInput(Interpreter& in) {
  if (in.parser.PendingCommandStart != 0) {
    Print(in, "The rest of your input was ignored.");
    EndLine(in);
  }
  in.parser.PendingCommandStart = 0;
}

}  // namespace yarn
