// The undo ring: copies of the state before each typed line, put back newest
// first. A slot is made when a step is first captured into it, as a copy of
// the state, and its texts are then given room for the longest, so that
// copying into it again does not allocate.
#include "core/undo.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/interpreter.h"

namespace yarn {

namespace {

constexpr size_t kRingSlots = kUndoDepth + 1;

size_t Slot(int index) {
  return static_cast<size_t>(index) % kRingSlots;
}

template <typename T>
void CopyPlain(T& to, const T& from) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(&to, &from, sizeof(T));
}

// The parser's state but its work on the line being read: the prepared line,
// its word table and the candidates of a partial name. Every line makes them
// anew before anything reads them (a split writes each row it reads, a noun
// lookup each candidate it counts), so no line after an undo can tell what
// they held, and undo need not copy them. Each member is named, so that one
// added to ParserState does not build until it is said here whether undo
// keeps it.
void CopyParserMemory(ParserState& to, const ParserState& from) {
  const auto& [line, words, lastWord, command, pending, rejected, referent, candidates, present, count] =
      from;
  (void)line, (void)words, (void)candidates, (void)present;
  to.LastWord = lastWord;
  to.command = command;
  to.PendingCommandStart = pending;
  to.CommandRejected = rejected;
  to.PronounReferent = referent;
  to.CandidateCount = count;
}

// Copies what undo keeps of a turn's state; see CopyParserMemory.
void KeepTurn(TurnState& to, const TurnState& from) {
  const auto& [world, parser, scan, pictures, random] = from;
  CopyPlain(to.worldState, world);
  CopyParserMemory(to.parser, parser);
  CopyPlain(to.scan, scan);
  to.pictures = pictures;
  to.random = random;
}

}  // namespace

void UndoHistory::Clear() {
  playing_ = true;
  newest_ = 0;
  depth_ = 0;
  captured_ = false;
}

int UndoHistory::SlotsMade() const {
  int made = 0;
  for (const std::unique_ptr<UndoStep>& slot : slots_) made += slot != nullptr ? 1 : 0;
  return made;
}

void UndoHistory::Capture(const Interpreter& in) {
  if (!playing_) return;
  std::unique_ptr<UndoStep>& slot = slots_[Slot(newest_ + 1)];
  if (slot == nullptr) {
    slot.reset(new UndoStep(in.turn(), in.screen));
    slot->turn.pictures.PictureName.reserve(64);
    slot->turn.pictures.LoadedPictureName.reserve(64);
  } else {
    KeepTurn(slot->turn, in.turn());
    slot->screen = in.screen;
  }
  slot->typedLength = 0;
  captured_ = true;
}

void UndoHistory::NoteTyped(std::string_view line) {
  if (!captured_) return;
  UndoStep& step = *slots_[Slot(newest_ + 1)];
  step.typedLength = std::min(line.size(), step.typed.size());
  std::memcpy(step.typed.data(), line.data(), step.typedLength);
}

void UndoHistory::Commit() {
  if (!captured_) return;
  captured_ = false;
  newest_ = static_cast<int>(Slot(newest_ + 1));
  if (depth_ < kUndoDepth) ++depth_;
}

bool UndoHistory::Undo(Interpreter& in, std::string& typed) {
  captured_ = false;
  if (depth_ == 0) return false;
  const UndoStep& step = *slots_[Slot(newest_)];
  KeepTurn(in.turn(), step.turn);
  in.screen.Restore(step.screen);
  typed.assign(step.typed.data(), step.typedLength);
  newest_ = static_cast<int>(Slot(newest_ + kUndoDepth));  // one back
  --depth_;
  return true;
}

}  // namespace yarn
