#pragma once
// A small world for running one action handler at a time: the opcode and its
// arguments are the whole action table, so a handler that reads one element
// too many stops with an engine error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/transfer.h"
#include "engine/handlers.h"
#include "support/entry_builder.h"
#include "support/scripted_platform.h"
#include "support/text_helpers.h"

namespace yarn::test {

struct OpcodeRig : Rig {
  OpcodeRig() {
    World& w = in->world;
    DatabaseHeader& h = w.db.header;
    h.MaxItem = 5;
    h.MaxRoom = 10;
    h.MaxNoun = 4;
    h.MaxMessage = 70;
    // Room r is described by message 52 + r (code 128 + r).
    for (int r = 0; r <= 10; ++r) {
      w.state.RoomTable[static_cast<size_t>(r)][ROOM_DESCRIPTION] = static_cast<int16_t>(128 + r);
      w.db.Messages[static_cast<size_t>(52 + r)] = "Room " + std::to_string(r) + ".";
    }
    w.db.NounWords = {};
    w.db.NounWords[0] = ",";
    w.db.NounWords[1] = ",LAMP,LANTERN,";
    w.db.NounWords[2] = ",EGG,";
    const char* names[] = {"lamp", "egg", "knife", "rope", "coin", "key"};
    for (int i = 0; i <= 5; ++i) {
      w.db.ItemName[static_cast<size_t>(i)] = names[i];
      w.db.ItemNoun[static_cast<size_t>(i)] = static_cast<int16_t>(i <= 2 ? i : 0);
    }
    in->CarryLimitText = "I've too much to carry. Try -TAKE INVENTORY-";
    in->Var(VAR_CARRY_LIMIT) = 10;
  }

  // Runs `opcode` with `args` as written in the table, the scan standing on
  // the opcode's element, as the scan calls a handler.
  Continue Run(int opcode, const std::vector<int>& args = {}) {
    std::vector<int16_t> elements;
    PutValue(elements, opcode);
    for (int a : args) PutValue(elements, a);
    World& w = in->world;
    w.db.ActionTable.fill(0);
    std::copy(elements.begin(), elements.end(), w.db.ActionTable.begin());
    w.db.header.MaxActionWord = static_cast<int16_t>(elements.size() - 1);
    in->scan.TablePos = 0;
    return RunHandler(*in, opcode);
  }

  // The message of the engine error that `opcode` raises, or "" when none.
  std::string ErrorOf(int opcode, const std::vector<int>& args) {
    return ErrorMessageOf([&] { Run(opcode, args); });
  }

  int16_t& Var(int v) { return in->Var(v); }
  int16_t& Flag(int f) { return in->Flag(f); }
  int16_t& Location(int item) { return in->world.state.ItemLocation[static_cast<size_t>(item)]; }

  // A screen row without its trailing blanks.
  std::string Row(int row) const {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
    return text;
  }
};

}  // namespace yarn::test
