#pragma once
// The action opcodes and condition opcodes, described once as data. The scan
// dispatches on these tables, the debug trace and yarnkit print and parse
// their names from them, yarnkit checks arities with them, and yarnkit check
// reads from them which references each opcode reads or writes and what else
// it does, so the interpreter and the tools cannot disagree about an opcode.
//
// Argument kinds, one letter per argument in the order they stand (ArgKind):
//   i item      (ArgItem: 997, 998, 999 stand for the command's items)
//   w word      (ArgWord: 997, 998, 999 stand for the command's nouns)
//   v variable  (ArgValue: a variable number)
//   f flag      (ArgValue: a flag number)
//   r room      (ArgValue: a room number as written)
//   n number    (ArgValue: a literal)
//   c code      (ArgValue: a message code)
//   F function  (ArgValue: a special function of opcode 110)
// and in conditions also
//   g flag number in item form, k control code.
//
// Argument roles, one letter per argument (ArgRole):
//   r read      the value or the thing it names is used (a message is shown,
//               an item's location or name is looked at)
//   w written   the value is set; an update in place (add_var, abs_var, take)
//               counts as written, its old value going only into the new one
//   b both      used elsewhere and set (the two sides of a swap)
//   - none      not a reference: a number or a function
// Every reference kind has a role and every other kind has none; the
// static_asserts in opcode_table.cpp keep the two columns in shape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/world.h"

namespace yarn {

// The action opcodes lie between the two ranges of message codes: an element
// of an action area below 52 or from 128 on prints a message.
inline constexpr int kFirstActionOpcode = kLastLowMessageCode + 1;
inline constexpr int kLastActionOpcode = kFirstHighMessageCode - 1;
inline constexpr int kActionOpcodeCount = kLastActionOpcode - kFirstActionOpcode + 1;
inline constexpr bool IsActionOpcode(int opcode) {
  return opcode >= kFirstActionOpcode && opcode <= kLastActionOpcode;
}
// The condition opcodes are 0 to kConditionOpcodeCount - 1 (five bits of a
// condition group).
inline constexpr int kConditionOpcodeCount = 32;

enum class ArgKind : char {
  Item = 'i',
  Word = 'w',
  Var = 'v',
  Flag = 'f',
  ItemFlag = 'g',  // conditions: a flag number, or 997..999 for the command's items
  Room = 'r',
  Number = 'n',
  Code = 'c',
  Function = 'F',
  Control = 'k',  // conditions: the control condition's code
};

enum class ArgRole : char { Read = 'r', Written = 'w', Both = 'b', None = '-' };

constexpr bool Reads(ArgRole role) {
  return role == ArgRole::Read || role == ArgRole::Both;
}
constexpr bool Writes(ArgRole role) {
  return role == ArgRole::Written || role == ArgRole::Both;
}

// True for the kinds that name something of the game (an item, a word, a
// variable, a flag, a room, a message); numbers, functions and control codes
// name nothing.
constexpr bool IsReference(ArgKind kind) {
  return kind != ArgKind::Number && kind != ArgKind::Function && kind != ArgKind::Control;
}

// A column of letters read as kinds or roles: `Letters<ArgKind>("iv")[1]` is
// ArgKind::Var. Iterates as the enum.
template <typename Enum>
class Letters {
 public:
  constexpr Letters() = default;
  constexpr Letters(std::string_view letters) : letters_(letters) {}
  template <size_t N>
  constexpr Letters(const char (&letters)[N]) : letters_(letters, N - 1) {}
  constexpr size_t size() const { return letters_.size(); }
  constexpr bool empty() const { return letters_.empty(); }
  constexpr Enum operator[](size_t i) const { return static_cast<Enum>(letters_[i]); }
  constexpr std::string_view text() const { return letters_; }

  class iterator {
   public:
    constexpr explicit iterator(const char* p) : p_(p) {}
    constexpr Enum operator*() const { return static_cast<Enum>(*p_); }
    constexpr iterator& operator++() {
      ++p_;
      return *this;
    }
    constexpr bool operator==(const iterator&) const = default;

   private:
    const char* p_;
  };
  constexpr iterator begin() const { return iterator(letters_.data()); }
  constexpr iterator end() const { return iterator(letters_.data() + letters_.size()); }

 private:
  std::string_view letters_;
};
using ArgKinds = Letters<ArgKind>;
using ArgRoles = Letters<ArgRole>;

// What an action does beyond its arguments' roles, as bits.
enum OpcodeEffect : unsigned {
  kNoEffect = 0,
  kTakesItems = 1u << 0,          // puts its item in the player's hands
  kHandsItems = 1u << 1,          // moves an item where another is, which may be the player's hands
  kMovesPlayer = 1u << 2,         // moves the player to its room argument (and marks the picture stale)
  kStoresNumber = 1u << 3,        // stores its number in its variable (the room variable: moves the player)
  kScanGoesOn = 1u << 4,          // the scan may go on after the entry that runs it
  kStartsContinuation = 1u << 5,  // the continuation entries after this entry run
  kIndirect = 1u << 6,            // reaches variables through another variable's value
  kKills = 1u << 7,               // the player dies (and goes to the limbo room)
  kChangesRooms = 1u << 8,        // writes the room table: exits, descriptions, pictures
  kWritesDark = 1u << 9,          // writes the darkness flag without naming it
  kWritesFlag0 = 1u << 10,        // writes flag 0 without naming it
  kShowsScene = 1u << 11,         // its number is a scene picture
  kDescribesRoom = 1u << 12,      // describes the room the player is in
};

// X(opcode, Name, "source name", "argument kinds", "argument roles", effects, "what it does")
#define YARN_ACTION_OPCODES(X)                                                                               \
  X(52, Take, "take", "i", "w", kTakesItems, "take the item, unless the player carries too much")            \
  X(53, Drop, "drop", "i", "w", kNoEffect, "drop the item in the current room")                              \
  X(54, GoTo, "goto", "r", "r", kMovesPlayer, "move the player to the room")                                 \
  X(55, ReplaceCommand, "replace_command", "nn", "--", kScanGoesOn, "replace the command and keep scanning") \
  X(56, DarkOn, "dark_on", "", "", kWritesDark, "darkness on")                                               \
  X(57, DarkOff, "dark_off", "", "", kWritesDark, "darkness off")                                            \
  X(58, SetFlag, "set_flag", "f", "w", kNoEffect, "set the flag")                                            \
  X(59, Remove, "remove", "i", "w", kNoEffect, "remove the item from play")                                  \
  X(60, ClearFlag, "clear_flag", "f", "w", kNoEffect, "clear the flag")                                      \
  X(61, Die, "die", "", "", kKills, "the player dies")                                                       \
  X(62, PutInRoom, "put_in_room", "ir", "wr", kNoEffect, "put the item in the room")                         \
  X(63, GameOver, "game_over", "", "", kNoEffect, "game over: ask whether to play again")                    \
  X(64, SetVarWord, "set_var_word", "wv", "rw", kNoEffect, "set the variable to the word")                   \
  X(65, MultiplyVars, "multiply", "vv", "rw", kNoEffect, "b = b x a")                                        \
  X(66, Inventory, "inventory", "", "", kNoEffect, "list what the player carries")                           \
  X(67, SetFlag0, "set_flag0", "", "", kWritesFlag0, "set flag 0")                                           \
  X(68, ClearFlag0, "clear_flag0", "", "", kWritesFlag0, "clear flag 0")                                     \
  X(69, ContinuationOff, "continuation_off", "", "", kNoEffect, "continuation mode off")                     \
  X(70, ClearScreen, "clear_screen", "", "", kNoEffect, "clear the screen")                                  \
  X(71, SaveGame, "save_game", "", "", kNoEffect, "save the game")                                           \
  X(72, SwapLocations, "swap_locations", "ii", "bb", kHandsItems, "exchange the two items' locations")       \
  X(73, ContinuationOn, "continuation_on", "", "", kScanGoesOn | kStartsContinuation,                        \
    "continuation mode on")                                                                                  \
  X(74, Carry, "carry", "i", "w", kTakesItems, "the player carries the item, no limit check")                \
  X(75, PutWith, "put_with", "ii", "wr", kHandsItems, "put item a where item b is")                          \
  X(76, Look, "look", "", "", kDescribesRoom, "describe the room")                                           \
  X(77, DecrementCounter, "decrement_counter", "", "", kNoEffect, "counter minus 1")                         \
  X(78, PrintCounter, "print_counter", "", "", kNoEffect, "print the counter")                               \
  X(79, SetCounter, "set_counter", "n", "-", kNoEffect, "set the counter")                                   \
  X(80, GetLocation, "get_location", "iv", "rw", kNoEffect, "store the item's location in the variable")     \
  X(81, SwapCounter, "swap_counter", "v", "b", kNoEffect, "exchange the counter and the variable")           \
  X(82, AddCounter, "add_counter", "n", "-", kNoEffect, "add to the counter")                                \
  X(83, SubtractCounter, "subtract_counter", "n", "-", kNoEffect, "subtract from the counter")               \
  X(84, PrintNoun, "print_noun", "", "", kNoEffect, "print the command's noun word")                         \
  X(85, PrintName, "print_name", "i", "r", kNoEffect, "print the item's name")                               \
  X(86, PrintItemNoun, "print_item_noun", "i", "r", kNoEffect, "print the item's noun word")                 \
  X(87, Nothing87, "nothing87", "", "", kNoEffect, "nothing")                                                \
  X(88, ShortPause, "pause", "", "", kNoEffect, "short pause")                                               \
  X(89, ShowRoomPicture, "show_room_picture", "", "", kNoEffect, "draw the room picture")                    \
  X(90, ShowScene, "show_scene", "n", "-", kShowsScene, "show a scene picture and wait for a key")           \
  X(91, Divide, "divide", "vvv", "rww", kNoEffect, "divide b by a: quotient to b, remainder to c")           \
  X(92, CancelRequest, "cancel_request", "", "", kNoEffect, "cancel a pending scan request")                 \
  X(93, PauseVar, "pause_var", "v", "r", kNoEffect, "pause for as many delay units as the variable holds")   \
  X(94, GetRoomCell, "get_room_cell", "vvv", "wrr", kNoEffect, "a = room table cell (room b, column c)")     \
  X(95, SetRoomCell, "set_room_cell", "vvv", "rrr", kChangesRooms, "room table cell (room a, column b) = c") \
  X(96, Nothing96, "nothing96", "", "", kNoEffect, "nothing")                                                \
  X(97, SwapVars, "swap_vars", "vv", "bb", kNoEffect, "exchange the two variables")                          \
  X(98, CopyVar, "copy_var", "vv", "rw", kNoEffect, "b = a")                                                 \
  X(99, SetVar, "set_var", "nv", "-w", kStoresNumber, "set the variable to the number")                      \
  X(100, AddVar, "add_var", "nv", "-w", kNoEffect, "add the number to the variable")                         \
  X(101, SubtractVar, "subtract_var", "nv", "-w", kNoEffect, "subtract the number from the variable")        \
  X(102, PrintVar, "print_var", "v", "r", kNoEffect, "print the variable")                                   \
  X(103, AbsVar, "abs_var", "v", "w", kNoEffect, "absolute value")                                           \
  X(104, NegateVar, "negate_var", "v", "w", kNoEffect, "change sign")                                        \
  X(105, AndVars, "and_vars", "vv", "rw", kNoEffect, "b = b AND a")                                          \
  X(106, OrVars, "or_vars", "vv", "rw", kNoEffect, "b = b OR a")                                             \
  X(107, XorVars, "xor_vars", "vv", "rw", kNoEffect, "b = b XOR a")                                          \
  X(108, RandomVar, "random", "v", "w", kNoEffect, "random number 0 to 99")                                  \
  X(109, ClearVar, "clear_var", "v", "w", kNoEffect, "set the variable to 0")                                \
  X(110, Special, "special", "Fn", "--", kScanGoesOn, "special functions 1 to 11")                           \
  X(111, RestartScan, "restart_scan", "", "", kScanGoesOn, "restart the scan at the first entry")            \
  X(112, LoopStart, "loop_start", "", "", kScanGoesOn | kStartsContinuation, "start a loop of entries")      \
  X(113, LoopEnd, "loop_end", "", "", kScanGoesOn, "end of a loop of entries")                               \
  X(114, ForgetLoop, "forget_loop", "", "", kNoEffect, "forget the innermost loop")                          \
  X(115, BreakLoop, "break_loop", "", "", kNoEffect, "leave the loop at its next end")                       \
  X(116, KeepScanning, "keep_scanning", "", "", kScanGoesOn, "keep scanning after this entry")               \
  X(117, MarkUnderstood, "mark_understood", "", "", kNoEffect, "mark the command as understood")             \
  X(118, MarkDone, "mark_done", "", "", kNoEffect, "mark the command as done")                               \
  X(119, SetAddressee, "set_addressee", "c", "r", kNoEffect, "set the name that opens the prompt")           \
  X(120, Nothing120, "nothing120", "", "", kNoEffect, "nothing")                                             \
  X(121, RestoreCommand, "restore_command", "", "", kNoEffect,                                               \
    "restore the command saved in variables 48 to 53")                                                       \
  X(122, PrintNameArticle, "print_name_article", "i", "r", kNoEffect,                                        \
    "print the item's name with its article")                                                                \
  X(123, AddVars, "add_vars", "vv", "rw", kNoEffect, "b = b + a")                                            \
  X(124, ForgetLoops, "forget_loops", "", "", kNoEffect, "forget all loops")                                 \
  X(125, CopyFlag, "copy_flag", "ff", "rw", kNoEffect, "b = a")                                              \
  X(126, GetIndirect, "get_indirect", "vv", "wr", kIndirect, "a = Vars[Vars[b]]")                            \
  X(127, SetIndirect, "set_indirect", "vv", "rr", kIndirect, "Vars[Vars[b]] = a")

// Condition argument kinds, one letter per condition group (the same
// letters as the actions', with g and k). A condition only reads: the role of
// each of its references is ArgRole::Read.
// X(opcode, NAME, "source name", "group kinds")
#define YARN_CONDITION_OPCODES(X)                        \
  X(0, COND_TRUE_0, "true0", "n")                        \
  X(1, COND_CARRIED, "carried", "i")                     \
  X(2, COND_HERE, "here", "i")                           \
  X(3, COND_PRESENT, "present", "i")                     \
  X(4, COND_IN_ROOM, "in_room", "r")                     \
  X(5, COND_ROOM_TEXT, "room_text", "vc")                \
  X(6, COND_TRUE_6, "true6", "n")                        \
  X(7, COND_TRUE_7, "true7", "n")                        \
  X(8, COND_FLAG, "flag", "g")                           \
  X(9, COND_NOT_FLAG, "not_flag", "g")                   \
  X(10, COND_ANY_AT, "any_at", "i")                      \
  X(11, COND_TRUE_11, "true11", "n")                     \
  X(12, COND_TRUE_12, "true12", "n")                     \
  X(13, COND_EXISTS, "exists", "i")                      \
  X(14, COND_NOWHERE, "nowhere", "i")                    \
  X(15, COND_COUNTER_LE, "counter_le", "n")              \
  X(16, COND_COUNTER_GT, "counter_gt", "n")              \
  X(17, COND_VARS_EQ, "vars_eq", "vv")                   \
  X(18, COND_VARS_GT, "vars_gt", "vv")                   \
  X(19, COND_COUNTER_EQ, "counter_eq", "n")              \
  X(20, COND_VAR_EQ, "var_eq", "vn")                     \
  X(21, COND_VAR_GE, "var_ge", "vn")                     \
  X(22, COND_VAR_ZERO, "var_zero", "v")                  \
  X(23, COND_ITEM_IN_VAR_ROOM, "item_in_var_room", "iv") \
  X(24, COND_TRUE_24, "true24", "n")                     \
  X(25, COND_TRUE_25, "true25", "n")                     \
  X(26, COND_ITEM_AT, "item_at", "ii")                   \
  X(27, COND_TRUE_27, "true27", "n")                     \
  X(28, COND_WORD_IS, "word_is", "ww")                   \
  X(29, COND_ITEM_NOUN_IS, "item_noun_is", "iw")         \
  X(30, COND_ITEM_FLAGS, "item_flags", "in")             \
  X(31, COND_CONTROL, "control", "k")

// X(code, NAME, "source name")
#define YARN_CONTROL_CODES(X)              \
  X(0, CTL_AND, "and")                     \
  X(1, CTL_OR, "or")                       \
  X(2, CTL_XOR, "xor")                     \
  X(3, CTL_NOT_NEXT, "not")                \
  X(4, CTL_NOT_ALL, "not_all")             \
  X(5, CTL_NOT_OFF, "not_off")             \
  X(6, CTL_OPEN, "open")                   \
  X(7, CTL_CLOSE, "close")                 \
  X(8, CTL_DEFER, "defer")                 \
  X(9, CTL_PARTIAL_WORDS, "partial_words") \
  X(10, CTL_EXACT_WORDS, "exact_words")

enum ActionOpcode : int {
#define YARN_X(num, Name, src, kinds, roles, effects, what) OP_##Name = num,
  YARN_ACTION_OPCODES(YARN_X)
#undef YARN_X
};

// The rows spell out the whole constant, prefix included, so nothing is pasted on. The COND_TRUE_
// rows have numbers of their own, so the list fills 0 to 31 without a hole, which FindCondition
// needs because it uses the number as the index.
enum ConditionOpcode : int {
#define YARN_X(num, NAME, src, kinds) NAME = num,
  YARN_CONDITION_OPCODES(YARN_X)
#undef YARN_X
};

// A numbering of its own that overlaps the conditions: 4 is CTL_NOT_ALL here but COND_IN_ROOM
// above. Both enums convert silently to int, so FindCondition would accept a control code without
// complaint and return the wrong row.
enum ControlCode : int {
#define YARN_X(num, NAME, src) NAME = num,
  YARN_CONTROL_CODES(YARN_X)
#undef YARN_X
};

struct OpcodeInfo {
  int opcode;
  std::string_view name;  // the source-language name
  ArgKinds args;          // argument kinds; its size is the number of arguments
  ArgRoles roles;         // one for each argument
  unsigned effects;       // OpcodeEffect bits
  // In these texts a, b and c are the first, second and third argument. For divide on variables
  // holding 5, 17 and 0, the text means that the second ends as 3 and the third as 2. The target
  // is not always the last argument: get_indirect names a, the first.
  std::string_view what;

  constexpr bool Has(OpcodeEffect effect) const { return (effects & effect) != 0; }
};

struct ConditionInfo {
  int opcode;
  std::string_view constant;  // COND_...
  std::string_view name;      // the source-language name
  ArgKinds groups;            // group kinds; its size is the number of groups
};

// Information on action opcode 52..127; nullptr for any other number.
const OpcodeInfo* FindOpcode(int opcode);
// Matches the exact name, case included, walking the rows from 52 up; nullptr when none fits. The
// pointer leads into a constant table that lasts as long as the program, so a caller may keep it
// and must not free it.
const OpcodeInfo* FindOpcodeByName(std::string_view name);
// Information on condition opcode 0..31; nullptr outside.
const ConditionInfo* FindCondition(int opcode);
// Conditions and actions are searched apart, so the caller must know which kind of name it holds:
// "carried" is found here, "carry" only by FindOpcodeByName. An unknown name gives nullptr, to be
// tested before the row is read.
const ConditionInfo* FindConditionByName(std::string_view name);
// Name of control code 0..10; empty outside.
std::string_view ControlName(int code);
// The reverse of ControlName: "defer" gives 8, and ControlName(8) gives "defer" back. 0 is a real
// result, the code of "and", so a caller must test for a negative number and not for zero.
int FindControlByName(std::string_view name);  // -1 when unknown

}  // namespace yarn
