// Reading action-table entries at the scan's position.
#include "engine/encoding.h"

#include <algorithm>

#include "core/engine_error.h"
#include "core/interpreter.h"

namespace yarn {

std::span<const int16_t> LoadedTable(const Interpreter& in) {
  // MaxActionWord is the last index, hence the + 1: -1 gives an empty span, and a value too large
  // is held to the array's capacity.
  int count = std::clamp(static_cast<int>(in.world.db.header.MaxActionWord) + 1, 0, kActionTableCapacity);
  return {in.world.db.ActionTable.data(), static_cast<size_t>(count)};
}

int ReadTableElement(Interpreter& in) {
  int pos = in.scan.TablePos + 1;
  if (pos < 0 || pos >= static_cast<int>(LoadedTable(in).size()))
    EngineError(in, "reads past the end of the action table");
  // Moved only after the bounds check, so a refused read leaves TablePos where it was.
  in.scan.TablePos = pos;
  return in.world.db.ActionTable[static_cast<size_t>(pos)];
}

ConditionGroup ReadConditionGroup(Interpreter& in) {
  // Both elements inside the table (the usual case): one bounds check.
  const int pos = in.scan.TablePos + 1;
  const std::span<const int16_t> table = LoadedTable(in);
  if (pos >= 0 && pos + 1 < static_cast<int>(table.size())) {
    in.scan.TablePos = pos + 1;
    return DecodeConditionGroup(table[static_cast<size_t>(pos)], table[static_cast<size_t>(pos) + 1]);
  }
  // Otherwise element by element, which refuses where the read leaves the table.
  int first = ReadTableElement(in);
  int second = ReadTableElement(in);
  return DecodeConditionGroup(first, second);
}

void RefuseLayout(Interpreter& in, LayoutError error) {
  if (error == LayoutError::NoLastGroup)
    EngineError(in, "the condition list has no last group before the end of the action table");
  EngineError(in, "the entry runs past the end of the action table");
}

}  // namespace yarn
