#pragma once
// The state of one pass of the action scan over the action table.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "world/world.h"

namespace yarn {

enum ScanRequestKind : int16_t { NoRequest = 0, KeepScanning = -1, RestartScan = -2 };

struct LoopSlot {
  int position = 0;  // TablePos before the entry's header
  int entry = 0;     // EntryNumber before the entry

  bool operator==(const LoopSlot&) const = default;
};

inline constexpr int kLoopStackSlots = 11;

struct ScanState {
  int TablePos = -1;
  int EntryNumber = -1;
  int EntryStart = 0;
  int ActionEnd = 0;
  bool DidSomething = false;
  bool ContinuationMode = false;
  ScanRequestKind ScanRequest = NoRequest;
  std::array<LoopSlot, kLoopStackSlots> LoopStack{};
  int LoopTop = -1;
  bool LoopMarkPending = false;
  bool LoopBreak = false;
  // Kept across scans; forgotten at every database load.
  bool FirstCommandEntryKnown = false;
  LoopSlot FirstCommandEntry{};
  // The current entry.
  int16_t EntryVerb = 0;
  int16_t EntryNoun = 0;
  int Q = 0;
  int A = 0;
  int EntryLast = 0;  // index of the current entry's last element, by its layout
  int CurrentOpcode = 0;
  // Set by FetchArgument.
  int16_t ArgValue = 0;
  int16_t ArgItem = 0;
  int16_t ArgWord = 0;
  bool ArgWordOutside = false;  // 997 with VAR_WITH_INDEX outside the with-list
  // Bounds the work of one scan so that a table that loops forever stops
  // with an error instead of freezing.
  long EntriesRead = 0;
  // The entry that last sent this scan back (restart_scan, or loop_end to its
  // loop's start): when the bound stops the scan, the error names it, not
  // whichever entry the millionth happened to be. Entry -1 for none.
  LoopSlot LastSentBack{-1, -1};

  bool operator==(const ScanState&) const = default;
};

// One condition of an entry's condition list as the evaluator reads it,
// decoded once after loading: its opcode, its groups' arguments (the second
// only for a condition of two groups) and where the read of its groups leaves
// the scan's position.
struct DecodedCondition {
  enum Flags : uint8_t {
    kLast = 1,       // the list ends with this condition
    kCommandA = 2,   // the first argument names the command's items or words (997..999)
    kCommandB = 4,   // so does the second
    kTwoGroups = 8,  // the condition takes two groups
    // (first condition) no control condition in the list but "not" before a
    // test: every test, negated where a "not" stands before it, must hold.
    kPlainList = 16,
  };
  uint8_t opcode = 0;
  uint8_t flags = 0;
  int16_t a = 0;
  int16_t b = 0;
  int16_t end = 0;  // TablePos once its groups are read
};

// The layout of every entry of the loaded action table, worked out once after
// loading: the table does not change during play, so the scan need not read
// an entry's parts again to find where its qualifiers, conditions and end
// lie, and it steps over a run of entries that cannot match by their verbs
// alone. Entries are laid out from element 0 the way the scan walks them, up
// to the table's end or the first entry that cannot be laid out (the scan
// finds that one itself and refuses it). Without it (a table set up by hand)
// the scan lays out every entry as it reads it.
struct EntryIndex {
  // The least an entry takes: header, verb, noun, one condition group and one
  // action element.
  static constexpr int kMaxEntries = kActionTableCapacity / 6 + 1;
  // Verbs below this have their entries listed by verb.
  static constexpr int kListedVerbs = 1024;
  // One entry's fields: the element of its header, its verb and noun, Q and
  // A, where its qualifier area and condition list start and its last element
  // (which may lie past the table's end), and 1 + where its decoded
  // condition list starts in `conditions` (0 when it is read from the table
  // as the scan goes: a list that runs off the table). Every field of a
  // fresh row is 0, so that the rows start as zeroed memory.
  struct Row {
    int16_t verb = 0;
    int16_t noun = 0;
    int16_t start = 0;
    int16_t qualifierStart = 0;
    int16_t conditionStart = 0;
    int16_t firstCondition = 0;
    uint8_t q = 0;
    uint8_t a = 0;
    int16_t last = 0;  // at most 15 elements past the table's capacity
  };
  static_assert(kActionTableCapacity + 16 <= INT16_MAX, "an entry's last element must fit a row");
  bool built = false;
  int count = 0;
  int tableSize = 0;  // the elements of the table it was built for
  // Per entry, by its number counted from the first; left unset past `count`.
  std::array<Row, kMaxEntries> rows;
  // The number of the entry whose header is element i, or -1; meaningful
  // only for i < tableSize.
  std::array<int16_t, kActionTableCapacity> entryAt;
  // The condition lists of the entries, read from their condition starts the
  // way the evaluator reads them.
  std::vector<DecodedCondition> conditions;
  // The entries of each verb v below kListedVerbs in table order:
  // byVerb[verbBegin[v]] to byVerb[verbBegin[v + 1] - 1]; verbBegin covers
  // the verbs up to the highest listed one.
  std::vector<int16_t> byVerb;
  std::vector<int16_t> verbBegin;
  // Per entry of a listed verb, the next entry of the same verb, or count.
  std::vector<int16_t> nextOfVerb;

  int EntryAt(int element) const {
    return built && element >= 0 && element < tableSize ? entryAt[static_cast<size_t>(element)] : -1;
  }
  const Row& operator[](int entry) const { return rows[static_cast<size_t>(entry)]; }
  // The first entry from `from` on whose verb is `verb`, or count when there
  // is none; -1 for a verb not listed (to be looked for entry by entry).
  int NextEntryOfVerb(int verb, int from) const {
    if (verb < 0 || verb >= kListedVerbs) return -1;
    if (static_cast<size_t>(verb) + 1 >= verbBegin.size()) return count;
    const auto begin = byVerb.begin() + verbBegin[static_cast<size_t>(verb)];
    const auto end = byVerb.begin() + verbBegin[static_cast<size_t>(verb) + 1];
    if (begin == end) return count;
    // The usual cases first: the verb's first entry lies ahead, or the entry
    // just before is of the verb.
    if (*begin >= from) return *begin;
    if (from > 0 && from <= count && rows[static_cast<size_t>(from) - 1].verb == verb)
      return nextOfVerb[static_cast<size_t>(from) - 1];
    const auto it = std::lower_bound(begin, end, from);
    return it == end ? count : *it;
  }
  // The decoded condition list of `entry`, or nullptr.
  const DecodedCondition* ConditionsOf(int entry) const {
    const int first = rows[static_cast<size_t>(entry)].firstCondition;
    return first > 0 ? conditions.data() + (first - 1) : nullptr;
  }
};

// Where a handler continues when it is done.
enum class Continue { EndOfAction, EndOfEntry, ScanNextEntry };

}  // namespace yarn
