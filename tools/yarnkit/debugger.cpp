// yarnkit debug: the author's commands and the run that reads them between
// the player's lines.
#include "yarnkit/debugger.h"

#include <charconv>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/interpreter.h"
#include "pictures/pictures.h"
#include "platform/linux_files.h"
#include "platform/linux_keyboard.h"
#include "platform/linux_services.h"
#include "platform/screen.h"
#include "platform/tape.h"
#include "play/run.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

// Each line fits the 80 columns with the "@ " before it.
constexpr const char* kHelp[] = {
    "@where                  the room, its exits, the items here and carried",
    "@flags, @vars           the flags and variables that are not 0",
    "@flag NAME [VALUE]      show or set a flag (on, off or a number)",
    "@var NAME [VALUE]       show or set a variable",
    "@goto ROOM              move the player (then look to see the room)",
    "@give ITEM              the player carries the item",
    "@place ITEM ROOM        put the item in a room (nowhere: out of play)",
    "@trace [on|off]         trace the next command, all from now on, or none",
    "@undo                   take back the last command",
    "@tests                  the tests given, with their commands",
    "@run TEST [N]           play a test's commands before command N, or all",
    "@help                   this list",
};

// Runs of blanks count as one separator, so no word is empty. RunTest joins words again with
// single blanks.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole text has to be a number that fits an int: "12" and "-5" pass, while "12x", "+5" and an
// empty text do not.
bool Number(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The interpreter's Platform takes a printer, and this one drops whatever the game prints.
class NoPrinter : public yarn::Printer {
 public:
  void Write(std::string_view) override {}
  void NewLine() override {}
  void WriteChar(char) override {}
  void SetWidth(int) override {}
};

// The player's keyboard with the author's commands in between: a line that
// begins with "@" is answered on the screen and the game's prompt shown
// again; lines the debugger queued go to the game as if typed.
class DebugKeyboard : public yarn::Keyboard {
 public:
  DebugKeyboard(std::istream& in, Debugger& debugger) : stream_(in), debugger_(debugger) {}
  // The interpreter is built with this keyboard, so the keyboard exists first and learns of the
  // interpreter afterwards. Until then in_ is null and ShowPrompt writes nothing.
  void Attach(yarn::Interpreter& in) { in_ = &in; }

  bool ReadLine(yarn::Screen& screen, std::string& line) override {
    // Called once for each line the game asks for, outside the loop, so the trace of the previous
    // command ends before the author's commands are answered.
    debugger_.BeforeRead();
    for (;;) {
      // The queue is looked at before the stream on each turn of the loop. Lines that Run queues
      // are therefore handed over at once, one per call, and the player's typing waits until the
      // queue is empty.
      if (!debugger_.Pending().empty()) {
        line = debugger_.Pending().front();
        debugger_.Pending().erase(debugger_.Pending().begin());
        // Nobody typed this line, so it is written to the screen here, between the same begin and
        // end calls that mark a line input.
        screen.BeginLineInput();
        screen.Write(line);
        screen.NewLine();
        screen.EndLineInput();
        debugger_.LineToGame();
        return true;
      }
      // The end of the input is passed on to the game as false.
      if (!stream_.ReadLine(screen, line)) return false;
      // Blanks before the "@" are allowed: "  @where" runs "where". A lone "@" gives an empty
      // command, which Run answers with the help.
      const size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos || line[first] != '@') {
        debugger_.LineToGame();
        return true;
      }
      for (const std::string& reply : debugger_.Run(line.substr(first + 1))) {
        screen.Write("@ " + reply);
        screen.NewLine();
      }
      // With lines queued, as after @undo or @run, the loop goes straight to them and no prompt is
      // written again.
      if (debugger_.Pending().empty()) ShowPrompt(screen);
    }
  }
  bool KeyWaiting() override { return stream_.KeyWaiting(); }
  bool WaitKey() override { return stream_.WaitKey(); }

 private:
  // The prompt the game's turn loop printed before the line.
  void ShowPrompt(yarn::Screen& screen) {
    // The debugger can answer before a game is loaded, and then there is no prompt to repeat.
    if (in_ == nullptr) return;
    const std::string* addressee = in_->world.AddresseeText();
    if (addressee != nullptr && !in_->DatabaseName.empty()) screen.Write(*addressee + ", I WANT YOU TO ");
  }

  yarn::StreamKeyboard stream_;
  Debugger& debugger_;
  yarn::Interpreter* in_ = nullptr;
};

}  // namespace

// Puts back the level that LineToGame saved, but only after a trace of a single command.
void Debugger::BeforeRead() {
  if (tracing_ && in_ != nullptr) in_->settings.DebugLevel = savedDebugLevel_;
  tracing_ = false;
}

// The level is raised when a line goes to the game, not when @trace is given, so the debugger's
// own replies are outside the trace. With level 0, @trace and then a command: 0 is saved, the
// level is 2 while the command runs, and the next BeforeRead sets 0 again.
void Debugger::LineToGame() {
  if (in_ == nullptr || !(traceNext_ || traceAlways_)) return;
  savedDebugLevel_ = in_->settings.DebugLevel;
  in_->settings.DebugLevel = 2;
  tracing_ = !traceAlways_;
  // Used up by this line, so the one after it is not traced unless asked for again.
  traceNext_ = false;
}

// Returns the reply lines, which DebugKeyboard writes with "@ " in front. The test for no words
// must come first, since the verb is words[0].
std::vector<std::string> Debugger::Run(const std::string& command) {
  const std::vector<std::string> words = Words(command);
  if (words.empty() || words[0] == "help") return {std::begin(kHelp), std::end(kHelp)};
  const std::string& verb = words[0];
  const std::vector<std::string> args(words.begin() + 1, words.end());
  if (verb == "tests") return Tests();
  if (verb == "run") return RunTest(args);
  if (verb == "trace") return Trace(args);
  // The commands below use in_ without testing it, so a new command that reads the game's state
  // belongs after this line. Those above work before the game is loaded.
  if (in_ == nullptr || in_->DatabaseName.empty()) return {"the game is not loaded yet"};
  if (verb == "where") return Where();
  if (verb == "flags" || verb == "flag") return Values(true, args);
  if (verb == "vars" || verb == "var") return Values(false, args);
  if (verb == "goto") return Move(args);
  if (verb == "give") return Place(args, true);
  if (verb == "place") return Place(args, false);
  // Undo is left to the game: its command is queued as if typed, and the empty reply lets the
  // keyboard hand it over next.
  if (verb == "undo") {
    pending_.push_back(std::string(yarn::kUndoCommand));
    return {};
  }
  return {"unknown debug command '" + verb + "' (@help lists them)"};
}

// Turns a number or name into an index that is valid for the kind, or returns -1 with error filled
// in. A kind other than room, item or flag is taken as a variable.
int Debugger::Resolve(const std::string& kind, const std::string& word, std::string& error) const {
  const yarn::World& w = in_->world;
  int last = 0;
  const std::map<int, std::string>* names = nullptr;
  BuiltinNames builtins;  // none for rooms and items
  if (kind == "room") {
    last = w.LastRoom();
    names = &in_->SourceLines().rooms;
  } else if (kind == "item") {
    last = w.LastItem();
    names = &in_->SourceLines().items;
  } else if (kind == "flag") {
    last = yarn::kFlagCount - 1;
    names = &in_->SourceLines().flags;
    builtins = BuiltinFlags();
  } else {
    last = yarn::kVarCount - 1;
    names = &in_->SourceLines().vars;
    builtins = BuiltinVars();
  }
  int number = -1;
  // A word that reads as a number is settled here and not tried as a name, so an out-of-range
  // number is an error even if something bears it as a name.
  if (Number(word, number)) {
    if (number >= 0 && number <= last) return number;
    error = kind + " " + word + " is outside 0.." + std::to_string(last);
    return -1;
  }
  const std::string name = Lower(word);
  if (kind == "room" && name == "nowhere") return 0;
  // The word is in lower case by now, so it matches names the map holds in lower case. The game's
  // own names come before the built-in ones, as in NameOf.
  for (const auto& [n, text] : *names)
    if (text == name) return n;
  for (const BuiltinName& b : builtins)
    if (name == b.name) return b.number;
  error = "no " + kind + " is named '" + word + "'" +
          (names->empty() ? " (there is no source map beside the database: give numbers)" : "");
  return -1;
}

// Gives "hall (3)" for room 3 when the source map names it hall, and "room 3" when it has no name.
// Only flags and variables fall back on built-in names.
std::string Debugger::NameOf(const std::string& kind, int number) const {
  const std::map<int, std::string>& names = kind == "room"   ? in_->SourceLines().rooms
                                            : kind == "item" ? in_->SourceLines().items
                                            : kind == "flag" ? in_->SourceLines().flags
                                                             : in_->SourceLines().vars;
  std::string name;
  if (auto it = names.find(number); it != names.end()) name = it->second;
  if (name.empty() && (kind == "flag" || kind == "var"))
    name = yarn::BuiltinNameOf(kind == "flag" ? BuiltinFlags() : BuiltinVars(), number);
  return name.empty() ? kind + " " + std::to_string(number) : name + " (" + std::to_string(number) + ")";
}

std::string Debugger::RoomText(int room) const {
  const std::string* text = in_->world.RoomDescriptionText(room);
  if (text == nullptr) return "(no description)";
  return ScreenTextUtf8(!text->empty() && (*text)[0] == '*' ? text->substr(1) : "I'm in a " + *text + ".");
}

std::vector<std::string> Debugger::Where() {
  const yarn::World& w = in_->world;
  const int room = w.state.Vars[yarn::VAR_ROOM];
  std::vector<std::string> out;
  // Tested before the room indexes RoomTable below, because @var can store any 16-bit value in the
  // variable that holds the room.
  if (!w.ValidRoom(room)) return {"the current room " + std::to_string(room) + " is not in the room table"};
  out.push_back("in " + NameOf("room", room) + ": " + RoomText(room));
  std::string exits;
  for (size_t d = 0; d < yarn::kDirectionWords.size(); ++d) {
    const int to = w.state.RoomTable[static_cast<size_t>(room)][d];
    // A 0 in the table means there is no exit that way.
    if (to != 0)
      exits += (exits.empty() ? "" : ", ") + std::string(yarn::kDirectionWords[d]) + " " + NameOf("room", to);
  }
  out.push_back("exits: " + (exits.empty() ? std::string("none") : exits));
  std::string here, carried;
  // If the game has no items, LastItem is below 0, the loop does not run and both lists say
  // "nothing".
  for (int i = 0; i <= w.LastItem(); ++i) {
    const int at = w.state.ItemLocation[static_cast<size_t>(i)];
    const std::string item =
        NameOf("item", i) + " \"" + ScreenTextUtf8(w.db.ItemName[static_cast<size_t>(i)]) + "\"";
    if (at == room) here += (here.empty() ? "" : ", ") + item;
    if (at == yarn::ITEM_CARRIED) carried += (carried.empty() ? "" : ", ") + item;
  }
  out.push_back("here: " + (here.empty() ? std::string("nothing") : here));
  out.push_back("carried: " + (carried.empty() ? std::string("nothing") : carried));
  return out;
}

// Without arguments lists the values that are not 0, with one shows a value, and with two sets it
// first. values is a reference, so a change goes straight into the running game's state.
std::vector<std::string> Debugger::Values(bool flags, const std::vector<std::string>& args) {
  const std::string kind = flags ? "flag" : "var";
  auto& values = flags ? in_->world.state.Flags : in_->world.state.Vars;
  if (args.empty()) {
    std::vector<std::string> out;
    std::string line;
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] != 0) {
        const std::string item =
            NameOf(kind, static_cast<int>(i)) + (flags ? "" : " = " + std::to_string(values[i]));
        // The ", " is not counted, so a line can reach 66 characters. With "not 0: " and the "@ "
        // in front that makes 75, still within 80 columns. A single longer item gets a line to
        // itself.
        if (!line.empty() && line.size() + item.size() > 64) {
          out.push_back(line);
          line.clear();
        }
        line += (line.empty() ? "" : ", ") + item;
      }
    out.push_back(line.empty() ? std::string("none") : line);
    // The line pushed just above means out has a front even when nothing is set.
    out.front() = (flags ? "set: " : "not 0: ") + out.front();
    return out;
  }
  std::string error;
  const int index = Resolve(kind, args[0], error);
  if (index < 0) return {error};
  int16_t& value = values[static_cast<size_t>(index)];
  if (args.size() >= 2) {
    const std::string v = Lower(args[1]);
    int number = 0;
    // The words are for flags, but a flag also takes a number. The range is tested before the cast
    // to int16_t, so 40000 is refused rather than wrapped, and a refused value leaves the old one
    // in place.
    if (flags && (v == "on" || v == "set" || v == "true"))
      value = yarn::kTrue;
    else if (flags && (v == "off" || v == "clear" || v == "false"))
      value = yarn::kFalse;
    else if (Number(v, number) && number >= -32768 && number <= 32767)
      value = static_cast<int16_t>(number);
    else
      return {"a value is " + std::string(flags ? "on, off or " : "") + "a number from -32768 to 32767"};
  }
  return {NameOf(kind, index) + " = " + std::to_string(value) +
          (flags ? (value != 0 ? " (set)" : " (clear)") : "")};
}

std::vector<std::string> Debugger::Move(const std::vector<std::string>& args) {
  if (args.size() != 1) return {"@goto ROOM"};
  std::string error;
  const int room = Resolve("room", args[0], error);
  // Nothing has been changed yet, so a wrong name leaves the player where they were.
  if (room < 0) return {error};
  // As the goto action does: the room, and the picture to be drawn again.
  in_->world.state.Vars[yarn::VAR_ROOM] = static_cast<int16_t>(room);
  in_->world.state.Flags[yarn::FLAG_PICTURE_STALE] = yarn::kTrue;
  return {"in " + NameOf("room", room) + " now: look describes it"};
}

// Serves both commands: @give takes an item alone and keeps the carried location set below, while
// @place needs a second word.
std::vector<std::string> Debugger::Place(const std::vector<std::string>& args, bool give) {
  if (args.size() != (give ? 1u : 2u)) return {give ? "@give ITEM" : "@place ITEM ROOM"};
  std::string error;
  const int item = Resolve("item", args[0], error);
  if (item < 0) return {error};
  int location = yarn::ITEM_CARRIED;
  if (!give) {
    if (Lower(args[1]) != "carried") location = Resolve("room", args[1], error);
    // The word is tested again so that the carried location cannot be mistaken for Resolve's -1,
    // whatever number stands for it.
    if (location == -1 && Lower(args[1]) != "carried") return {error};
  }
  // As the actions that move items do: an overlay shown for the item's old
  // or new room is redrawn.
  in_->world.state.ItemLocation[static_cast<size_t>(item)] = static_cast<int16_t>(location);
  yarn::CheckOverlayChange(*in_, static_cast<int16_t>(item));
  // Location 0 is what the room "nowhere" resolves to, hence "out of play".
  return {NameOf("item", item) + (location == yarn::ITEM_CARRIED ? " is carried"
                                  : location == 0                ? " is out of play"
                                                                 : " is in " + NameOf("room", location))};
}

std::vector<std::string> Debugger::Trace(const std::vector<std::string>& args) {
  if (args.empty()) {
    // Only noted here; LineToGame acts on it at the next line, so this also works before the game
    // is loaded.
    traceNext_ = true;
    return {"the next command is traced"};
  }
  if (args[0] == "on") {
    traceAlways_ = true;
    return {"every command is traced"};
  }
  if (args[0] == "off") {
    traceAlways_ = traceNext_ = false;
    if (in_ != nullptr && tracing_) in_->settings.DebugLevel = savedDebugLevel_;
    return {"no command is traced"};
  }
  return {"@trace, @trace on or @trace off"};
}

// A test as the debugger names it: its file without the folders (the
// author knows where the game is), then its block's name.
static std::string ShownTestName(const std::string& name) {
  // The search for the last slash stops at the block's name, so a slash inside that name is kept:
  // "games/a.yarn: test lamp/key" becomes "a.yarn: test lamp/key". Without a block the whole name
  // is searched.
  const size_t block = name.find(": test ");
  const size_t slash = name.rfind('/', block);
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::vector<std::string> Debugger::Tests() {
  if (tests_.empty()) return {"no tests: give transcripts or .yarn sources after the game"};
  std::vector<std::string> out;
  for (size_t t = 0; t < tests_.size(); ++t) {
    out.push_back(std::to_string(t + 1) + ": " + ShownTestName(tests_[t].name));
    // Step 0 is not listed as a command. The numbers shown here are the ones RunTest takes, for
    // tests and commands alike.
    for (size_t s = 1; s < tests_[t].steps.size(); ++s)
      out.push_back("   " + std::to_string(s) + ". > " + tests_[t].steps[s].command);
  }
  return out;
}

std::vector<std::string> Debugger::RunTest(const std::vector<std::string>& args) {
  // @run NAME WORDS [N]: the name may have blanks; a last word that is a
  // number (after a name) is the command to stop before.
  std::vector<std::string> name = args;
  int upTo = -1;
  // A lone number names the test itself: "@run 3" plays test 3, and "@run 3 5" plays its commands
  // 1 to 4.
  if (name.size() > 1 && Number(name.back(), upTo)) name.pop_back();
  std::string wanted;
  for (const std::string& w : name) wanted += (wanted.empty() ? "" : " ") + w;
  if (wanted.empty()) return {"@run TEST [N]: TEST is a test's name or number (@tests)"};
  const Transcript* test = nullptr;
  int index = 0;
  // A number outside the list is not an error yet; it is still tried as a name below.
  if (Number(wanted, index) && index >= 1 && static_cast<size_t>(index) <= tests_.size())
    test = &tests_[static_cast<size_t>(index) - 1];
  // Lets a block in a source be named without its file: "lamp" finds "a.yarn: test lamp". The
  // first test that matches is taken, since the loop skips the rest once test is set.
  const std::string block = ": test " + wanted;
  for (const Transcript& t : tests_)
    if (test == nullptr &&
        (t.name == wanted || (t.name.size() > block.size() &&
                              t.name.compare(t.name.size() - block.size(), block.size(), block) == 0)))
      test = &t;
  if (test == nullptr) return {"no test '" + wanted + "' (@tests lists them)"};
  const int commands = static_cast<int>(test->steps.size()) - 1;
  // One past the last command means all of them, so a test with 4 commands accepts N from 1, which
  // queues nothing, to 5, which queues everything.
  if (upTo == -1) upTo = commands + 1;
  if (upTo < 1 || upTo > commands + 1) return {"the test has commands 1.." + std::to_string(commands)};
  // The commands join the end of the queue and are played from the game's present state; nothing
  // here starts the game afresh.
  for (int s = 1; s < upTo; ++s) pending_.push_back(test->steps[static_cast<size_t>(s)].command);
  if (upTo <= commands)
    return {"playing " + std::to_string(upTo - 1) + " command(s) of " + ShownTestName(test->name) +
            "; the next is > " + test->steps[static_cast<size_t>(upTo)].command};
  return {"playing the " + std::to_string(commands) + " command(s) of " + ShownTestName(test->name)};
}

// Returns 2 with error filled in when the setup fails, and otherwise the status of the game's run.
int RunDebugger(const std::string& game, const std::vector<std::string>& testFiles, int columns,
                std::istream& in, std::ostream& out, bool terminalEchoes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string folder, database;
  if (!SplitGamePath(game, folder, database)) {
    error = game + ": not a game folder or database file";
    return 2;
  }
  // The tests are read before the current folder changes, because their paths may be relative to
  // the folder the author started in.
  std::vector<Transcript> tests;
  for (const std::string& file : testFiles) {
    std::string text;
    if (!ReadWholeFile(file, text, error)) return 2;
    const bool source = file.size() > 5 && file.substr(file.size() - 5) == ".yarn";
    if (source) {
      if (!TranscriptsInSource(text, file, tests, error)) return 2;
    } else {
      Transcript t;
      if (!ParseTranscript(text, file, 1, t, error)) return 2;
      tests.push_back(std::move(t));
    }
  }
  const fs::path home = fs::current_path(ec);
  // The run takes place in the game's folder, and the database is handed over as the name that
  // SplitGamePath separated from it.
  fs::current_path(folder, ec);
  if (ec) {
    error = game + ": cannot enter its folder: " + ec.message();
    return 2;
  }
  int status = 0;
  {
    // The block ends the objects' lives before the old folder is restored. The interpreter is
    // built from references to the others, so it is declared last and destroyed first.
    Debugger debugger(std::move(tests));
    yarn::Screen screen;
    yarn::Tape tape(out);
    tape.SetTerminalEchoes(terminalEchoes);
    screen.SetTape(&tape);
    DebugKeyboard keyboard(in, debugger);
    yarn::SilentSound sound;
    yarn::SleepTimer timer(0.0);
    NoPrinter printer;
    yarn::LinuxFileSystem files;
    yarn::RunOptions options;
    options.Columns = static_cast<int16_t>(columns);
    options.DatabaseFile = database;
    yarn::Interpreter interpreter(yarn::Platform{screen, keyboard, sound, timer, printer, files}, options);
    // Both need the interpreter before the run starts: the debugger to reach the game's state, the
    // keyboard to repeat the prompt.
    debugger.Attach(interpreter);
    keyboard.Attach(interpreter);
    status = yarn::Run(interpreter);
    // The tape is declared after the screen and so is destroyed before it; detaching it leaves the
    // screen no pointer to a dead object.
    screen.SetTape(nullptr);
    if (!interpreter.FatalMessage.empty()) out << "@ the game stopped: " << interpreter.FatalMessage << "\n";
    out.flush();
  }
  fs::current_path(home, ec);
  return status;
}

}  // namespace yarnkit
