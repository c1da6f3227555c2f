// Saved games: four save areas A to D, the files SAVEGA.DAT to SAVEGD.DAT in
// the current directory (or the save directory of the run). A file is plain text, one number per line (the
// number text, one blank, CR LF): the addressee code; each item's location
// and flags; each flag with the variable of the same index; each room's six
// exits and its description. It names neither the game nor a count, so it is
// read against the loaded database.
//
// A save is written whole beside the old file and takes its place only when
// complete; a restore reads the whole file into a copy and judges it on its
// own terms before anything in the game changes. Either way a failure is
// "Save area not found!" and the game goes on as it was.
#include "save/save.h"

#include <string>
#include <string_view>

#include "core/interpreter.h"
#include "pictures/pictures.h"
#include "text/input.h"
#include "text/output.h"
#include "text/room.h"
#include "util/int16.h"
#include "world/field_reader.h"

namespace yarn {
namespace {

constexpr size_t kAreaLetterPosition = 5;  // the X of SAVEGX.DAT
constexpr std::string_view kNotFound = "Save area not found!";

// Games whose database identifier starts with this use area A without asking.
bool UsesAreaAOnly(const Interpreter& in) {
  return in.world.header().DatabaseId.starts_with("LARK");
}

bool IsArea(char c) {
  return c >= 'A' && c <= 'D';
}

// Asks with an empty prompt (the player sees "? ") and gives the answer's
// first character upper-cased, or 0 for an empty answer.
char AskFirstCharacter(Interpreter& in) {
  std::string answer;
  AskText(in, "", answer);
  UpperCaseMessage(answer);
  return answer.empty() ? '\0' : answer[0];
}

void UseArea(Interpreter& in, char area) {
  in.SaveFileName[kAreaLetterPosition] = area;
  // The save areas are in the current directory unless kept elsewhere.
  in.SavePath.clear();
  if (!in.options.SaveDirectory.empty()) (in.SavePath += in.options.SaveDirectory) += '/';
  in.SavePath += in.SaveFileName;
  Print(in, std::string_view(&area, 1));
}

// Visits every saved value of `state` in file order.
template <typename State, typename Visit>
bool ForEachSavedValue(const Interpreter& in, State& state, Visit&& visit) {
  if (!visit(state.AddresseeCode)) return false;
  for (int i = 0; i <= in.world.LastItem(); ++i) {
    const auto item = static_cast<size_t>(i);
    if (!visit(state.ItemLocation[item]) || !visit(state.ItemFlags[item])) return false;
  }
  for (size_t i = 0; i < kFlagCount; ++i)
    if (!visit(state.Flags[i]) || !visit(state.Vars[i])) return false;
  for (int r = 0; r <= in.world.LastRoom(); ++r)
    for (int column = 0; column < kSavedRoomColumns; ++column)
      if (!visit(state.RoomTable[static_cast<size_t>(r)][static_cast<size_t>(column)])) return false;
  return true;
}

// Whether a started game of these tables can hold the restored state. It is
// judged on its own terms, never against the state it replaces: every value
// the game's own opcodes and tables can produce is taken, exits, item
// locations, descriptions and the limbo room outside the tables included
// (the engine refuses those clearly where they are used). Refused is only
// what no game in play holds, since the program could not go on from it:
// a current room outside 1..last room (a game starts in one, and the first
// description would stop there) and an addressee that names no message (the
// next prompt would). A file of another game or a damaged one mostly fails
// here or in its number of fields.
bool AGameCanHold(const World& world, const GameState& restored) {
  const int16_t room = restored.Vars[VAR_ROOM];
  if (room < 1 || room > world.LastRoom()) return false;
  return world.ValidMessage(MessageOfCode(restored.AddresseeCode));
}

// Says beside the game's reply why a save area could not be used: the file
// and what the system said.
void NoticeProblem(Interpreter& in, std::string_view what) {
  std::string notice(what);
  notice += ": ";
  const std::string_view problem = in.files.Problem();
  if (problem.empty()) {
    notice += in.SavePath;
    notice += " cannot be written";
  } else {
    notice += problem;
  }
  in.Notify(notice);
}

// Reads the area's file into `restored` (a copy of the game's state) and
// checks it against the game; false, with `restored` partly changed, when the
// file is missing, short, malformed or holds what no game in play can.
bool ReadArea(Interpreter& in, std::string_view path, GameState& restored) {
  if (!in.files.ReadFile(path, in.FileText)) return false;
  FieldReader reader(in.FileText);
  return ForEachSavedValue(
             in, restored,
             [&reader](int16_t& value) { return reader.ReadNumber(value) == FieldError::None; }) &&
         AGameCanHold(in.world, restored);
}

// Shows on the front-end's notice rows what each area holds (the room of the
// saved game and the date of its file); nothing where there is no such room.
void HintAreas(Interpreter& in) {
  if (in.panel == nullptr || UsesAreaAOnly(in)) return;
  std::string hint;
  const std::string keep = in.SavePath;
  for (char area = 'A'; area <= 'D'; ++area) {
    in.SaveFileName[kAreaLetterPosition] = area;
    std::string path;
    if (!in.options.SaveDirectory.empty()) (path += in.options.SaveDirectory) += '/';
    path += in.SaveFileName;
    GameState saved = in.world.state;
    if (!hint.empty()) hint += "  ";
    hint += area;
    hint += ": ";
    if (!ReadArea(in, path, saved)) {
      hint += in.files.FileDate(path).empty() ? "empty" : "not of this game";
      continue;
    }
    hint += RoomName(in.world, saved);
    const std::string date = in.files.FileDate(path);
    if (!date.empty()) (hint += ", ") += date;
  }
  in.SavePath = keep;
  in.Hint(hint);
}

// The save's question; an empty answer (or Escape, which empties the line)
// is no area at all.
constexpr std::string_view kNotSaved = "Not saved.";

}  // namespace

void SaveGame(Interpreter& in) {
  Print(in, "Saving game.");
  char area = 'A';
  if (!UsesAreaAOnly(in)) {
    HintAreas(in);
    do {
      Print(in, "SAVE GAME AREA (A-D)");
      area = AskFirstCharacter(in);
      if (area == '\0') {
        Print(in, kNotSaved);
        return;
      }
    } while (!IsArea(area));
  }
  UseArea(in, area);

  std::string& text = in.FileText;
  text.clear();
  ForEachSavedValue(in, in.world.state, [&text](int16_t value) {
    AppendNumberText(text, value);
    text += " \r\n";
    return true;
  });
  if (!in.files.WriteFile(in.SavePath, text)) {
    Print(in, kNotFound);
    NoticeProblem(in, "the game was not saved");
    return;
  }
  in.PlayedSinceSave = false;
}

void RestoreDialogue(Interpreter& in) {
  char area = '\0';
  while (area == '\0') {
    Print(in, "Want to use your old saved game");
    const char answer = AskFirstCharacter(in);
    if (IsArea(answer)) {
      area = answer;
    } else if (answer != 'Y') {
      return;
    } else if (UsesAreaAOnly(in)) {
      area = 'A';
    } else {
      Print(in, "Which save game area (A-D)");
      const char chosen = AskFirstCharacter(in);
      if (IsArea(chosen)) area = chosen;  // otherwise the dialogue starts again
    }
  }
  RestoreArea(in, area);
}

bool RestoreChosenArea(Interpreter& in) {
  char area = 'A';
  if (!UsesAreaAOnly(in)) {
    HintAreas(in);
    Print(in, "Which save game area (A-D)");
    area = AskFirstCharacter(in);
    if (!IsArea(area)) {
      Print(in, "Not restored.");
      EndLine(in);
      return false;
    }
  }
  return RestoreArea(in, area);
}

bool RestoreArea(Interpreter& in, char area) {
  UseArea(in, area);

  // Everything is read into a copy and checked first, so a file that is
  // missing, short, malformed or that no game in play can hold changes
  // nothing. Only the fields the loaded game needs are read: what follows
  // them (a save of a database with larger tables) is left unread.
  GameState restored = in.world.state;
  if (!ReadArea(in, in.SavePath, restored)) {
    Print(in, kNotFound);
    return false;
  }
  in.world.state = restored;
  in.PlayedSinceSave = false;
  ShowRoomPicture(in);
  return true;
}

}  // namespace yarn
