#pragma once
// A scripted platform for tests: keyboard lines from a list, no sound, no
// pauses, printer and files in memory, and the screen tape in a string.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/tape.h"

namespace yarn::test {

class ScriptedKeyboard : public Keyboard {
 public:
  std::deque<std::string> lines;
  int keysWaited = 0;
  bool ReadLine(Screen& screen, std::string& line) override {
    if (lines.empty()) return false;
    line = lines.front().substr(0, kMaxInputLine);
    lines.pop_front();
    EchoTypedLine(screen, line);
    return true;
  }
  bool KeyWaiting() override { return false; }
  bool WaitKey() override {
    ++keysWaited;
    return true;
  }
  std::vector<int> timedWaits;  // every WaitKeyFor, in milliseconds
  void WaitKeyFor(int milliseconds) override { timedWaits.push_back(milliseconds); }
  bool ended = false;  // InputEnded's answer
  bool InputEnded() override { return ended; }
};

class CountingSound : public Sound {
 public:
  int beeps = 0;
  void Beep() override { ++beeps; }
};

class NoTimer : public Timer {
 public:
  double total = 0;
  void Pause(double units) override { total += units; }
};

class MemoryPrinter : public Printer {
 public:
  std::string text;
  int width = 0;
  void Write(std::string_view t) override { text += t; }
  void NewLine() override { text += '\n'; }
  void WriteChar(char c) override { text += c; }
  void SetWidth(int w) override { width = w; }
};

inline std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Files by upper-cased name; directories are ignored.
class MemoryFiles : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> directories;  // every ChangeDirectory call
  bool failWrites = false;
  std::optional<std::string> FindFirst(std::string_view pattern) override {
    std::string p = UpperAscii(pattern);
    for (const auto& [name, contents] : files) {
      if (name.size() != p.size()) continue;
      bool ok = true;
      for (size_t i = 0; i < p.size() && ok; ++i) ok = p[i] == '?' || p[i] == name[i];
      if (ok) return name;
    }
    return std::nullopt;
  }
  bool ReadFile(std::string_view name, std::string& contents) override {
    auto it = files.find(UpperAscii(name));
    if (it == files.end()) return false;
    contents = it->second;
    return true;
  }
  bool WriteFile(std::string_view name, std::string_view contents) override {
    if (failWrites) return false;
    files[UpperAscii(name)] = std::string(contents);
    return true;
  }
  void ChangeDirectory(std::string_view path) override { directories.emplace_back(path); }
};

// An interpreter on the scripted platform, with the tape in `tape`.
struct Rig {
  Screen screen;
  ScriptedKeyboard keyboard;
  CountingSound sound;
  NoTimer timer;
  MemoryPrinter printer;
  MemoryFiles files;
  std::ostringstream tapeText;
  Tape tape{tapeText};
  std::unique_ptr<Interpreter> in;

  explicit Rig(int columns = 80, RunOptions options = {}) {
    screen.SetTape(&tape);
    in = std::make_unique<Interpreter>(Platform{screen, keyboard, sound, timer, printer, files}, options);
    screen.SetMode(columns);
    in->settings.ScreenColumns = columns;
    in->settings.GraphicsMode = columns == 40;
  }
  Interpreter& operator*() { return *in; }
  Interpreter* operator->() { return in.get(); }
  // The tape so far, with the screen written out as at program end.
  std::string Finish() {
    screen.Finish();
    return tapeText.str();
  }
};

}  // namespace yarn::test
