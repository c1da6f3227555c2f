// The undo ring: copies of the state before each typed line, put back newest
// first. Every slot's texts are given their room when the ring is made, so
// copying into a slot does not allocate.
#include "core/undo.h"

#include "core/interpreter.h"

namespace yarn {

namespace {

constexpr size_t kRingSlots = kUndoDepth + 1;

size_t Slot(int index) {
  return static_cast<size_t>(index) % kRingSlots;
}

}  // namespace

void UndoHistory::Clear() {
  if (ring_ == nullptr) {
    ring_ = std::make_unique<Ring>();
    for (UndoStep& step : *ring_) {
      step.turn.parser.CommandLine.reserve(1024);
      step.turn.pictures.PictureName.reserve(64);
      step.turn.pictures.LoadedPictureName.reserve(64);
      step.typed.reserve(kMaxInputLine + 1);
    }
  }
  newest_ = 0;
  depth_ = 0;
  captured_ = false;
}

void UndoHistory::Capture(const Interpreter& in) {
  if (ring_ == nullptr) return;
  UndoStep& step = (*ring_)[Slot(newest_ + 1)];
  step.turn = in.turn();
  step.screen = in.screen;
  step.typed.clear();
  captured_ = true;
}

void UndoHistory::NoteTyped(std::string_view line) {
  if (ring_ == nullptr || !captured_) return;
  (*ring_)[Slot(newest_ + 1)].typed.assign(line.substr(0, kMaxInputLine));
}

void UndoHistory::Commit() {
  if (ring_ == nullptr || !captured_) return;
  captured_ = false;
  newest_ = static_cast<int>(Slot(newest_ + 1));
  if (depth_ < kUndoDepth) ++depth_;
}

bool UndoHistory::Undo(Interpreter& in, std::string& typed) {
  captured_ = false;
  if (ring_ == nullptr || depth_ == 0) return false;
  const UndoStep& step = (*ring_)[Slot(newest_)];
  in.turn() = step.turn;
  in.screen.Restore(step.screen);
  typed.assign(step.typed);
  newest_ = static_cast<int>(Slot(newest_ + kUndoDepth));  // one back
  --depth_;
  return true;
}

}  // namespace yarn
