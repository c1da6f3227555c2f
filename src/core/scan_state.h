#pragma once
// The state of one pass of the action scan over the action table.
#include <array>
#include <cstdint>

namespace yarn {

enum ScanRequestKind : int16_t { NoRequest = 0, KeepScanning = -1, RestartScan = -2 };

struct LoopSlot {
  int position = 0;  // TablePos before the entry's header
  int entry = 0;     // EntryNumber before the entry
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
};

// Where a handler continues when it is done.
enum class Continue { EndOfAction, EndOfEntry, ScanNextEntry };

}  // namespace yarn
