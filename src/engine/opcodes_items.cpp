// Action opcodes that move items and the player, describe the room and the
// inventory, and end the game.
#include <string>

#include "core/interpreter.h"
#include "core/transfer.h"
#include "engine/opcodes.h"
#include "parser/parser.h"
#include "pictures/pictures.h"
#include "save/save.h"
#include "text/input.h"
#include "text/items.h"
#include "text/output.h"
#include "text/room.h"
#include "util/int16.h"

namespace yarn {
namespace {

// Moves an item that was already checked and tells the pictures about it.
void MoveItem(Interpreter& in, int16_t item, int16_t location) {
  ItemLocationAt(in, item) = location;
  CheckOverlayChange(in, item);
}

}  // namespace

Continue OpTake(Interpreter& in) {
  // The count is made afresh from the locations every time, so items carried
  // by opcode 74 beyond the limit count too. Item 0 is not counted.
  int count = 0;
  for (int i = 1; i <= in.world.LastItem(); ++i)
    if (in.world.state.ItemLocation[static_cast<size_t>(i)] == ITEM_CARRIED) ++count;
  in.Var(VAR_CARRIED_COUNT) = Wrap16(count);
  if (in.Var(VAR_CARRY_LIMIT) <= in.Var(VAR_CARRIED_COUNT)) {
    // Refused: the argument is left unread and the entry's other actions are dropped.
    Print(in, in.CarryLimitText);
    EndLine(in);
    return Continue::EndOfEntry;
  }
  in.Var(VAR_CARRIED_COUNT) = Wrap16(in.Var(VAR_CARRIED_COUNT) + 1);
  MoveItem(in, FetchItem(in), ITEM_CARRIED);
  return Continue::EndOfAction;
}

Continue OpDrop(Interpreter& in) {
  MoveItem(in, FetchItem(in), in.Var(VAR_ROOM));
  return Continue::EndOfAction;
}

Continue OpGoTo(Interpreter& in) {
  // The room is used as written; the database describes it with opcode 76.
  in.Var(VAR_ROOM) = FetchValue(in);
  in.Flag(FLAG_PICTURE_STALE) = kTrue;
  return Continue::EndOfAction;
}

Continue OpDarkOn(Interpreter& in) {
  in.Flag(FLAG_DARK) = kTrue;
  return Continue::EndOfAction;
}

Continue OpDarkOff(Interpreter& in) {
  in.Flag(FLAG_DARK) = kFalse;
  return Continue::EndOfAction;
}

Continue OpRemove(Interpreter& in) {
  MoveItem(in, FetchItem(in), ITEM_NOWHERE);
  return Continue::EndOfAction;
}

Continue OpDie(Interpreter& in) {
  Print(in, "I'm dead...");
  EndLine(in);
  // Darkness is lifted so that the limbo room is seen in full.
  in.Var(VAR_ROOM) = in.Var(VAR_LIMBO_ROOM);
  in.Flag(FLAG_DARK) = kFalse;
  in.Flag(FLAG_PICTURE_STALE) = kTrue;
  DescribeRoom(in);
  return Continue::EndOfAction;
}

Continue OpPutInRoom(Interpreter& in) {
  // The overlay check comes before the room is read; it looks only at the
  // current room, so the order does not change its outcome.
  int16_t item = FetchItem(in);
  CheckOverlayChange(in, item);
  ItemLocationAt(in, item) = FetchValue(in);
  return Continue::EndOfAction;
}

Continue OpGameOver(Interpreter& in) {
  Print(in, "The game is now over. Do you want to play again?");
  std::string answer;
  for (;;) {
    in.Hint("N ends the game. Undo (F2, UNDO) takes back the last line: play goes on from before it.");
    AskText(in, "", answer);
    UpperCaseMessage(answer);
    if (AsksUndo(in, answer)) {
      // The fatal line is taken back: play goes on from before it.
      if (UndoLastLine(in)) ResumePlay();
      Print(in, "Do you want to play again?");
      continue;
    }
    size_t first = answer.find_first_not_of(' ');
    if (first == std::string::npos || answer[first] != 'N') PlayAgain();
    // Ending loses whatever was played since the last save, unless the
    // player says so; a no asks about playing again once more.
    if (in.panel == nullptr || !in.PlayedBeforeLine || !in.PlayedSinceSave ||
        in.panel->Confirm(kQuitQuestion)) {
      in.files.ChangeDirectory("\\YARNSPIN");
      EndProgram(0);
    }
    Print(in, "Do you want to play again?");
  }
}

Continue OpInventory(Interpreter& in) {
  EndLine(in);
  if (ListItems(in, "I'm carrying", ITEM_CARRIED) == 0) Print(in, "I'm carrying nothing at all.");
  EndLine(in);
  return Continue::EndOfAction;
}

Continue OpClearScreen(Interpreter& in) {
  in.screen.Clear();
  return Continue::EndOfAction;
}

Continue OpSaveGame(Interpreter& in) {
  SaveGame(in);
  return Continue::EndOfAction;
}

Continue OpSwapLocations(Interpreter& in) {
  int16_t a = FetchItem(in);
  CheckOverlayChange(in, a);
  int16_t b = FetchItem(in);
  int16_t& whereA = ItemLocationAt(in, a);
  int16_t& whereB = ItemLocationAt(in, b);
  int16_t held = whereA;
  whereA = whereB;
  whereB = held;
  CheckOverlayChange(in, b);
  return Continue::EndOfAction;
}

Continue OpCarry(Interpreter& in) {
  MoveItem(in, FetchItem(in), ITEM_CARRIED);
  return Continue::EndOfAction;
}

Continue OpPutWith(Interpreter& in) {
  int16_t a = FetchItem(in);
  CheckOverlayChange(in, a);
  int16_t b = FetchItem(in);
  ItemLocationAt(in, a) = ItemLocationAt(in, b);
  return Continue::EndOfAction;
}

Continue OpLook(Interpreter& in) {
  DescribeRoom(in);
  return Continue::EndOfAction;
}

}  // namespace yarn
