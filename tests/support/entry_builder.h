/*
 * Chained calls collect an entry's qualifiers, conditions and actions in three separate lists, so
 * calls of different kinds may be mixed, while order within a kind is kept. Build joins them
 * behind a length element and the two words, and SetActionTable lays the built entries end to end
 * in a world.
 */
#pragma once
// Encodes action-table entries from a readable form, for test fixtures.
//   Entry(verb, noun).Prep(3).Partp(2, 0).Adverb(1)
//       .Cond(COND_CARRIED, 3).Act(OP_Drop, {3}).Act(5)
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "world/world.h"

namespace yarn::test {

// Values from 128 take two elements, high part first with 0x80 set: 300 becomes 0x81, 44.
inline void PutValue(std::vector<int16_t>& out, int value) {
  if (value < 128) {
    out.push_back(static_cast<int16_t>(value));
  } else {
    out.push_back(static_cast<int16_t>(0x80 | ((value >> 8) & 0x7F)));
    out.push_back(static_cast<int16_t>(value & 0xFF));
  }
}

class Entry {
 public:
  Entry(int verb, int noun) : verb_(verb), noun_(noun) {}
  Entry& Prep(int value) { return Word(3, value); }
  Entry& Partp(int value, int noun2) {
    Word(2, value);
    // The second noun adds one or two elements of its own, which count as qualifiers in the length
    // element.
    PutValue(qualifiers_, noun2);
    return *this;
  }
  Entry& Adverb(int value) { return Word(1, value); }
  // A raw qualifier element, for shapes the helpers above do not make.
  Entry& Qualifier(int element) {
    qualifiers_.push_back(static_cast<int16_t>(element));
    return *this;
  }
  Entry& Cond(int opcode, int argument) {
    // The opcode must stay below 32 or it spills into the argument: opcode 5 with argument 10
    // gives 325, stored as 1, 69.
    int v = argument * 32 + opcode;
    conditions_.push_back(static_cast<int16_t>((v >> 8) & 0x7F));
    conditions_.push_back(static_cast<int16_t>(v & 0xFF));
    return *this;
  }
  // An action: an opcode (or message code) and its arguments.
  Entry& Act(int opcode, std::initializer_list<int> args = {}) {
    return Act(opcode, std::span<const int>(args));
  }
  Entry& Act(int opcode, std::span<const int> args) {
    PutValue(actions_, opcode);
    for (int a : args) PutValue(actions_, a);
    return *this;
  }
  std::vector<int16_t> Build() const {
    std::vector<int16_t> conds = conditions_;
    if (conds.empty()) conds = {0, 0};
    // 0x80 on the high element of the last pair ends the conditions; Cond keeps that bit clear.
    conds[conds.size() - 2] = static_cast<int16_t>(conds[conds.size() - 2] | 0x80);
    std::vector<int16_t> acts = actions_;
    if (acts.empty()) acts.push_back(0);
    std::vector<int16_t> out;
    // Two qualifier elements and three action elements give 34; more than 16 action elements would
    // carry into the qualifier count.
    out.push_back(static_cast<int16_t>(qualifiers_.size() * 16 + (acts.size() - 1)));
    PutValue(out, verb_);
    PutValue(out, noun_);
    out.insert(out.end(), qualifiers_.begin(), qualifiers_.end());
    out.insert(out.end(), conds.begin(), conds.end());
    out.insert(out.end(), acts.begin(), acts.end());
    return out;
  }

 private:
  Entry& Word(int kind, int value) {
    qualifiers_.push_back(static_cast<int16_t>((kind << 6) | (value & 0x3F)));
    return *this;
  }
  int verb_, noun_;
  std::vector<int16_t> qualifiers_, conditions_, actions_;
};

// Puts the entries one after another into the world's action table.
inline void SetActionTable(World& world, std::initializer_list<Entry> entries) {
  std::vector<int16_t> all;
  for (const Entry& e : entries) {
    std::vector<int16_t> b = e.Build();
    all.insert(all.end(), b.begin(), b.end());
  }
  world.db.ActionTable.fill(0);
  for (size_t i = 0; i < all.size() && i < world.db.ActionTable.size(); ++i) world.db.ActionTable[i] = all[i];
  // Index of the last element, so an empty list gives -1.
  world.db.header.MaxActionWord = static_cast<int16_t>(all.size() - 1);
}

}  // namespace yarn::test
