// Action opcodes for flags, variables, the counter and the room table, and
// the opcodes that print numbers, item names and vocabulary words. All
// arithmetic is on 16-bit values and wraps around.
#include <cstdlib>

#include "core/interpreter.h"
#include "engine/opcodes.h"
#include "engine/scan.h"
#include "text/items.h"
#include "text/output.h"
#include "util/int16.h"
#include "world/words.h"

namespace yarn {
namespace {

// Carries out actions that change or print game values. A handler fetches its operands in the
// order the action stores them, often as references to live values, so two operands may be the
// same variable. It returns Continue::EndOfAction, which lets RunActions go on with the entry.
// Reordering the fetches would change what an action means: in arithmetic and bit operations on
// two variables, the first is the input and the second also receives the result.
int16_t& Counter(Interpreter& in) {
  return in.Var(VAR_COUNTER);
}

// The noun entry's first word; the noun number must name an entry.
std::string_view NounWord(Interpreter& in, int noun) {
  return FirstSynonym(NounEntryAt(in, noun));
}

}  // namespace

// Flags.

Continue OpSetFlag(Interpreter& in) {
  FetchFlag(in) = kTrue;
  return Continue::EndOfAction;
}

Continue OpClearFlag(Interpreter& in) {
  FetchFlag(in) = kFalse;
  return Continue::EndOfAction;
}

Continue OpSetFlag0(Interpreter& in) {
  in.Flag(0) = kTrue;
  return Continue::EndOfAction;
}

Continue OpClearFlag0(Interpreter& in) {
  in.Flag(0) = kFalse;
  return Continue::EndOfAction;
}

Continue OpCopyFlag(Interpreter& in) {
  int16_t& a = FetchFlag(in);
  // The first operand is the source, the second the destination.
  FetchFlag(in) = a;
  return Continue::EndOfAction;
}

// The counter.

Continue OpDecrementCounter(Interpreter& in) {
  Counter(in) = Wrap16(Counter(in) - 1);
  return Continue::EndOfAction;
}

Continue OpPrintCounter(Interpreter& in) {
  PrintNumber(in, Counter(in));
  return Continue::EndOfAction;
}

Continue OpSetCounter(Interpreter& in) {
  Counter(in) = FetchValue(in);
  return Continue::EndOfAction;
}

// The old value is held in a copy because v is a reference and the next assignment overwrites it.
// Naming the counter's own variable changes nothing.
Continue OpSwapCounter(Interpreter& in) {
  int16_t& v = FetchVar(in);
  int16_t held = v;
  v = Counter(in);
  Counter(in) = held;
  return Continue::EndOfAction;
}

Continue OpAddCounter(Interpreter& in) {
  Counter(in) = Wrap16(Counter(in) + FetchValue(in));
  return Continue::EndOfAction;
}

Continue OpSubtractCounter(Interpreter& in) {
  Counter(in) = Wrap16(Counter(in) - FetchValue(in));
  return Continue::EndOfAction;
}

// Variables.

Continue OpSetVarWord(Interpreter& in) {
  FetchArgument(in);
  // Taken before the variable is fetched, since ArgumentWord speaks of the last argument read. If
  // it refuses a with-list position, no variable has been changed.
  int16_t word = ArgumentWord(in);
  FetchVar(in) = word;
  return Continue::EndOfAction;
}

Continue OpMultiplyVars(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  // The product is formed in int, where two 16-bit factors always fit, and then wrapped: 300 * 300
  // = 90000 is stored as 24464.
  b = Wrap16(b * a);
  return Continue::EndOfAction;
}

Continue OpGetLocation(Interpreter& in) {
  int16_t location = ItemLocationAt(in, FetchItem(in));
  FetchVar(in) = location;
  return Continue::EndOfAction;
}

// Operands are the divisor a, the dividend b, which receives the quotient, and c, which receives
// the remainder. The remainder comes first because the quotient overwrites b. With a = 2 and b =
// -7, c becomes -1 and b becomes -4.
Continue OpDivide(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  int16_t& c = FetchVar(in);
  // The variables may be the same ones, so each step reads them afresh. A
  // divisor of 0 leaves both results as they are.
  if (a != 0) c = Wrap16(b % a);  // truncated: the sign of the dividend
  // Tested again because storing the remainder may have changed the divisor. If a and c are the
  // same variable, a = 3 and b = 6 leave a at 0, and b stays 6.
  if (a != 0) {
    int dividend = b;
    int divisor = a;
    int quotient = dividend / divisor;
    if (dividend % divisor != 0 && (dividend < 0) != (divisor < 0)) --quotient;  // rounded down
    b = Wrap16(quotient);  // -32768 / -1 wraps back to -32768
  }
  return Continue::EndOfAction;
}

// The destination comes first, then the variables holding the room and the column. RoomCellAt
// stops the program if either number is out of range.
Continue OpGetRoomCell(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  int16_t& c = FetchVar(in);
  a = RoomCellAt(in, b, c);
  return Continue::EndOfAction;
}

// Unlike OpGetRoomCell, the room and column come first and the value to store last.
Continue OpSetRoomCell(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  int16_t& c = FetchVar(in);
  RoomCellAt(in, a, b) = c;
  return Continue::EndOfAction;
}

Continue OpSwapVars(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  int16_t held = a;
  a = b;
  b = held;
  return Continue::EndOfAction;
}

Continue OpCopyVar(Interpreter& in) {
  int16_t& a = FetchVar(in);
  FetchVar(in) = a;
  return Continue::EndOfAction;
}

Continue OpSetVar(Interpreter& in) {
  int16_t n = FetchValue(in);
  FetchVar(in) = n;
  return Continue::EndOfAction;
}

// The constant precedes the variable in the action, so it must be fetched first.
Continue OpAddVar(Interpreter& in) {
  int16_t n = FetchValue(in);
  int16_t& b = FetchVar(in);
  b = Wrap16(b + n);
  return Continue::EndOfAction;
}

Continue OpSubtractVar(Interpreter& in) {
  int16_t n = FetchValue(in);
  int16_t& b = FetchVar(in);
  // The constant is taken from the variable, not the reverse; -32768 - 1 wraps to 32767.
  b = Wrap16(b - n);
  return Continue::EndOfAction;
}

Continue OpPrintVar(Interpreter& in) {
  PrintNumber(in, FetchVar(in));
  return Continue::EndOfAction;
}

Continue OpAbsVar(Interpreter& in) {
  int16_t& v = FetchVar(in);
  v = Wrap16(std::abs(static_cast<int>(v)));  // -32768 stays -32768
  return Continue::EndOfAction;
}

Continue OpNegateVar(Interpreter& in) {
  int16_t& v = FetchVar(in);
  v = Wrap16(-static_cast<int>(v));  // -32768 stays -32768
  return Continue::EndOfAction;
}

Continue OpAndVars(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  // Bitwise, not a truth test: 6 and 3 give 2.
  b = static_cast<int16_t>(b & a);
  return Continue::EndOfAction;
}

Continue OpOrVars(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  b = static_cast<int16_t>(b | a);
  return Continue::EndOfAction;
}

Continue OpXorVars(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  b = static_cast<int16_t>(b ^ a);
  return Continue::EndOfAction;
}

Continue OpRandomVar(Interpreter& in) {
  // Stores the draw as it comes, without the 1 that SelectEntry adds when it tests an entry's
  // chance.
  FetchVar(in) = Wrap16(in.random.Percent());
  return Continue::EndOfAction;
}

Continue OpClearVar(Interpreter& in) {
  FetchVar(in) = 0;
  return Continue::EndOfAction;
}

Continue OpAddVars(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  b = Wrap16(b + a);
  return Continue::EndOfAction;
}

// b holds the number of the variable to read: if b is 12, a receives variable 12. VarAt checks
// that number, since it is known only at run time.
Continue OpGetIndirect(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  a = VarAt(in, b);
  return Continue::EndOfAction;
}

// The operands stand as in OpGetIndirect, but the value moves the other way, from a into the
// variable that b numbers.
Continue OpSetIndirect(Interpreter& in) {
  int16_t& a = FetchVar(in);
  int16_t& b = FetchVar(in);
  VarAt(in, b) = a;
  return Continue::EndOfAction;
}

// Printing.

Continue OpPrintNoun(Interpreter& in) {
  Print(in, NounWord(in, in.Command().Noun));
  return Continue::EndOfAction;
}

Continue OpPrintName(Interpreter& in) {
  Print(in, in.world.db.ItemName[static_cast<size_t>(FetchItem(in))]);
  return Continue::EndOfAction;
}

Continue OpPrintItemNoun(Interpreter& in) {
  // Two lookups: the item gives a noun number, and NounWord takes the first word of that noun's
  // entry.
  Print(in, NounWord(in, in.world.db.ItemNoun[static_cast<size_t>(FetchItem(in))]));
  return Continue::EndOfAction;
}

Continue OpPrintNameArticle(Interpreter& in) {
  int16_t item = FetchItem(in);
  // AppendWithArticle adds to the buffer, which tracing also uses, so old text must go first.
  in.MessageOut.clear();
  AppendWithArticle(in.MessageOut, in.world.db.ItemName[static_cast<size_t>(item)]);
  PrintMessage(in);
  return Continue::EndOfAction;
}

}  // namespace yarn
