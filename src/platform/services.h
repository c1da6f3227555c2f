#pragma once
// The small services the core asks of its platform: keyboard, sound, pauses,
// printer and files. Each has a real implementation for Linux and a scripted
// one for tests; the front-end decides which ones a run gets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yarn {

class Screen;

inline constexpr size_t kMaxInputLine = 255;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Reads one line (at most 255 characters) echoed on `screen` at the cursor
  // as typed; Enter moves the cursor to the next row. Returns false when the
  // input has ended (no more lines can ever come).
  virtual bool ReadLine(Screen& screen, std::string& line) = 0;
  // True when a key is waiting.
  virtual bool KeyWaiting() = 0;
  // Waits for a key and takes it; nothing is echoed. Returns false when the
  // input has ended.
  virtual bool WaitKey() = 0;
  // Waits at most `milliseconds` for a key and takes it if one comes (the
  // title picture is shown this way). A keyboard that is no person answers
  // at once, taking nothing.
  virtual void WaitKeyFor(int milliseconds) { (void)milliseconds; }
  // True once no key can ever come again (a closed window). A game that only
  // pauses and never reads a key learns of it this way after each pause.
  virtual bool InputEnded() { return false; }
};

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Beep() = 0;  // the 800 Hz beep before a key wait
};

// The length of a delay unit in milliseconds when the player asks for no
// other (the option's default, the front-ends' and the web page's).
inline constexpr int kDefaultDelayUnitMs = 190;

class Timer {
 public:
  virtual ~Timer() = default;
  // A pause of `units` delay units (opcode 88 asks for about 5.3).
  virtual void Pause(double units) = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void NewLine() = 0;
  virtual void WriteChar(char c) = 0;
  // Lines are broken after `width` characters from now on.
  virtual void SetWidth(int width) = 0;
};

// The program's own word to the player, beside the game's screen: why a save
// could not be written. The game's reply stays as it is; each front-end shows
// a notice where the player sees it (standard error for plain play, a status
// line in the terminal and the window).
class Notices {
 public:
  virtual ~Notices() = default;
  virtual void Notice(std::string_view text) = 0;
};

// What an interactive front-end offers beside the game's screen and keyboard:
// its notice rows for a passing word that is no part of the game's text (what
// the undo key does at the death question, what each save area holds), a
// question before something is lost, the name of the room for a title or
// status row, and its own keys for the help page. Plain play has none of it:
// its tape stays exactly the game's screen.
// What the interactive front-ends ask before ending unsaved play; Y ends it.
inline constexpr std::string_view kQuitQuestion = "Quit without saving? (Y/N)";

class Panel {
 public:
  virtual ~Panel() = default;
  // Shown on the notice rows until the next key.
  virtual void Hint(std::string_view text) = 0;
  // Asks `question` (answered Y or N) on the notice rows; true for yes.
  virtual bool Confirm(std::string_view question) = 0;
  // Where the player is, for the window's or terminal's title and a spare
  // status row; empty before a room is described.
  virtual void Place(std::string_view room) = 0;
  // The front-end's keys, one "KEY: what it does" a line, for the help page.
  virtual std::string_view KeyHelp() const = 0;
};

// The run's transcript turned on and off during play (!SCRIPT): each returns
// the line that tells the player what became of it.
class TranscriptSwitch {
 public:
  virtual ~TranscriptSwitch() = default;
  virtual std::string TurnOn() = 0;
  virtual std::string TurnOff() = 0;
  virtual bool On() const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The first file of the current directory, in directory order, whose name
  // matches `pattern` ("?" stands for any one character), or nothing.
  virtual std::optional<std::string> FindFirst(std::string_view pattern) = 0;
  // Reads a whole file by name (case-insensitive); false when it cannot.
  virtual bool ReadFile(std::string_view name, std::string& contents) = 0;
  // Writes a whole file by name so that a failure leaves any old file intact.
  virtual bool WriteFile(std::string_view name, std::string_view contents) = 0;
  // Makes `path` the current directory; errors are ignored.
  virtual void ChangeDirectory(std::string_view path) = 0;
  // Why the last FindFirst, ReadFile or WriteFile found nothing or failed,
  // naming the file ("SAVEGA.DAT: is read-only"); empty when nothing is known.
  virtual std::string_view Problem() const { return {}; }
  // When the file was last changed, as "YYYY-MM-DD HH:MM" local time; empty
  // when it cannot be known.
  virtual std::string FileDate(std::string_view name) {
    (void)name;
    return {};
  }
};

}  // namespace yarn
