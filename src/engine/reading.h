#pragma once
// The scan's reads at its position in the action table, done in place where
// the read lies inside the table, which is nearly always; a read near the
// table's end, and a command argument (997 to 999), are left to NextValue and
// FetchArgument, which refuse where a read would leave the table.
#include <algorithm>
#include <cstdint>

#include "core/interpreter.h"
#include "engine/encoding.h"
#include "engine/scan.h"

namespace yarn {

// The value at TablePos + 1 into `value` when both elements it may take lie
// inside the table: true, with TablePos on its last element. Else false, and
// nothing changed.
inline bool PeekValue(const Interpreter& in, int16_t& value, int& last) {
  const int next = in.scan.TablePos + 1;
  const int size =
      std::clamp(static_cast<int>(in.world.db.header.MaxActionWord) + 1, 0, kActionTableCapacity);
  if (next < 0 || next + 1 >= size) return false;
  const int16_t* at = in.world.db.ActionTable.data() + next;
  if (ValueElements(at[0]) == 1) {
    value = at[0];
    last = next;
  } else {
    value = static_cast<int16_t>(DecodeValue(at[0], at[1]));
    last = next + 1;
  }
  return true;
}

// NextValue.
inline int16_t ReadValue(Interpreter& in) {
  int16_t value = 0;
  int last = 0;
  if (!PeekValue(in, value, last)) return NextValue(in);
  in.scan.TablePos = last;
  return value;
}

// FetchArgument.
inline void ReadArgument(Interpreter& in) {
  int16_t value = 0;
  int last = 0;
  if (!PeekValue(in, value, last) || IsCommandArgument(value)) return FetchArgument(in);
  ScanState& s = in.scan;
  s.TablePos = last;
  s.ArgValue = value;
  s.ArgItem = value;
  s.ArgWord = value;
  s.ArgWordOutside = false;
}

}  // namespace yarn
