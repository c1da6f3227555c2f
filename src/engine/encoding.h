#pragma once
// The encoding of action-table entries, in one place: the scan, the condition
// evaluator and yarnkit's dump and compiler all read and write entries through
// these definitions.
//
// One entry, element by element:
//   header          1 element: Q (qualifier elements, 0..15) x 16 + A (action elements - 1)
//   verb            variable-length value (0: automatic or continuation entry)
//   noun            variable-length value (verb-0 entries: the chance in percent)
//   qualifier area  Q elements: preposition words, participle pairs (word + noun value), adverb words
//   condition list  2 elements per group; the last group's first element has bit 7 set
//   action area     A + 1 elements: opcodes and their arguments, variable-length values each
#include <cstdint>
#include <span>

namespace yarn {

struct Interpreter;

// ---- Element-level encoding -------------------------------------------------

// A variable-length value takes one element when it is below 128, else two:
// (first AND 0x7F) x 256 + second.
inline constexpr int kMaxValue = 32767;
constexpr int ValueElements(int first) {
  return (first & 0x80) != 0 ? 2 : 1;
}
constexpr int DecodeValue(int first, int second) {
  return (first & 0x7F) * 256 + (second & 0xFF);
}
// Writes `value` (0..32767) into out[0..1]; returns the number of elements used.
constexpr int EncodeValue(int value, int16_t out[2]) {
  if (value >= 0 && value < 128) {
    out[0] = static_cast<int16_t>(value);
    return 1;
  }
  out[0] = static_cast<int16_t>(0x80 | ((value >> 8) & 0x7F));
  out[1] = static_cast<int16_t>(value & 0xFF);
  return 2;
}

struct EntryHeader {
  int Q = 0;  // elements of the qualifier area
  int A = 0;  // elements of the action area, minus one
};
constexpr EntryHeader DecodeHeader(int element) {
  return {(element >> 4) & 0x0F, element & 0x0F};
}
// q 0..15 qualifier elements, actionElements 1..16.
constexpr int16_t EncodeHeader(int q, int actionElements) {
  return static_cast<int16_t>(((q & 0x0F) << 4) | ((actionElements - 1) & 0x0F));
}

// Qualifier words: bits 7-6 the kind, bits 5-0 the value (0 any, 1 also none).
enum class QualifierKind : int { None = 0, Adverb = 1, Participle = 2, Preposition = 3 };
struct QualifierWord {
  QualifierKind kind = QualifierKind::None;
  int value = 0;
};
constexpr QualifierWord DecodeQualifier(int element) {
  return {static_cast<QualifierKind>((element >> 6) & 0x03), element & 0x3F};
}
constexpr int16_t EncodeQualifier(QualifierKind kind, int value) {
  return static_cast<int16_t>((static_cast<int>(kind) << 6) | (value & 0x3F));
}
// A qualifier word accepts a command field when its value is 0 (any), or 1 and
// the field is 0 (the command lacks that word), or the field's own number.
constexpr bool QualifierAccepts(int value, int field) {
  return value == 0 || (value == 1 && field == 0) || value == field;
}

// Condition groups: 15 bits argument x 32 + opcode over two elements, bit 7 of
// the first element marks the last group of the list.
inline constexpr int kMaxConditionArgument = 1023;
struct ConditionGroup {
  int opcode = 0;    // 0..31
  int argument = 0;  // 0..1023
  bool last = false;
};
constexpr bool HasLastGroupFlag(int first) {
  return (first & 0x80) != 0;
}
constexpr ConditionGroup DecodeConditionGroup(int first, int second) {
  int v = (first & 0x7F) * 256 + (second & 0xFF);
  return {v & 0x1F, v >> 5, HasLastGroupFlag(first)};
}
constexpr void EncodeConditionGroup(const ConditionGroup& g, int16_t out[2]) {
  int v = ((g.argument & 0x3FF) << 5) | (g.opcode & 0x1F);
  out[0] = static_cast<int16_t>(((v >> 8) & 0x7F) | (g.last ? 0x80 : 0));
  out[1] = static_cast<int16_t>(v & 0xFF);
}

// ---- Entries in a table -----------------------------------------------------

// Where the parts of one entry lie, found the way the scan steps over an entry.
// Every index is an element index of the table.
struct EntryLayout {
  int start = 0;  // the header
  EntryHeader header;
  int verb = 0;
  int noun = 0;
  int qualifierStart = 0;  // first element of the qualifier area
  int conditionStart = 0;  // first element of the condition list
  int actionStart = 0;     // first element of the action area
  int last = 0;            // last element of the entry
};

enum class LayoutError { None, PastEnd, NoLastGroup };

// Lays out the entry whose header is table[start]. PastEnd when the entry's
// header, verb, noun or qualifier area run past the table; NoLastGroup when
// the condition list reaches the table's end without a last-group flag. An
// action area that runs past the table is left to the caller (`last` may then
// lie beyond the table).
inline LayoutError LayOutEntry(std::span<const int16_t> table, int start, EntryLayout& out);
// The index of the first element of the last group of the condition list that
// starts at `first`, or -1 when the table ends before a last-group flag.
inline int LastConditionGroup(std::span<const int16_t> table, int first) {
  int size = static_cast<int>(table.size());
  for (int pos = first; pos >= 0 && pos < size; pos += 2)
    if (HasLastGroupFlag(table[static_cast<size_t>(pos)])) return pos;
  return -1;
}

namespace encoding_detail {
// Reads the value at table[pos]; false when it runs past the table.
inline bool ValueAt(std::span<const int16_t> table, int& pos, int& value) {
  int size = static_cast<int>(table.size());
  if (pos < 0 || pos >= size) return false;
  int first = table[static_cast<size_t>(pos)];
  if (ValueElements(first) == 1) {
    value = first;
    pos += 1;
    return true;
  }
  if (pos + 1 >= size) return false;
  value = DecodeValue(first, table[static_cast<size_t>(pos + 1)]);
  pos += 2;
  return true;
}
}  // namespace encoding_detail

inline LayoutError LayOutEntry(std::span<const int16_t> table, int start, EntryLayout& out) {
  using encoding_detail::ValueAt;
  if (start < 0 || start >= static_cast<int>(table.size())) return LayoutError::PastEnd;
  out.start = start;
  out.header = DecodeHeader(table[static_cast<size_t>(start)]);
  int pos = start + 1;
  if (!ValueAt(table, pos, out.verb) || !ValueAt(table, pos, out.noun)) return LayoutError::PastEnd;
  out.qualifierStart = pos;
  out.conditionStart = pos + out.header.Q;
  if (out.conditionStart >= static_cast<int>(table.size())) return LayoutError::PastEnd;
  int lastGroup = LastConditionGroup(table, out.conditionStart);
  if (lastGroup < 0) return LayoutError::NoLastGroup;
  out.actionStart = lastGroup + 2;
  out.last = out.actionStart + out.header.A;
  return LayoutError::None;
}

// ---- Reading at the scan's position -----------------------------------------
// These read ActionTable at in.scan.TablePos + 1 and advance TablePos, refusing
// with EngineError any read past MaxActionWord.

// One element (an entry header or a qualifier word).
int ReadTableElement(Interpreter& in);
// One condition group: advances TablePos by 2.
ConditionGroup ReadConditionGroup(Interpreter& in);
// The elements 0..MaxActionWord of the loaded table.
std::span<const int16_t> LoadedTable(const Interpreter& in);
// Refuses an entry that LayOutEntry could not lay out, with EngineError.
[[noreturn]] void RefuseLayout(Interpreter& in, LayoutError error);

}  // namespace yarn
