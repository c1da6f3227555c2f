#pragma once
// The plain keyboard: every line read is the next line of a stream (standard
// input), echoed on the screen as if typed. A wait for a single key takes
// nothing from the stream and goes on at once.
#include <array>
#include <istream>
#include <string>

#include "platform/fd_input.h"
#include "platform/services.h"

namespace yarn {

// Makes a line read from a stream what the keyboard could have typed: blanks
// and printable ASCII characters. A tab becomes a blank; a backspace or DEL
// takes back the character before it; a terminal's escape sequence (an arrow
// key, say) is dropped whole, and so is every other control character and
// every byte above 127 (a character beyond ASCII has no key of its own).
// The line holds at most 255 characters; those typed beyond are refused.
void KeepTypedCharacters(std::string& line);

// True when standard input and standard output are one terminal that echoes
// what is typed: the player sees each line typed, and its line end, without
// the program writing them.
bool TerminalEchoesInput();

class StreamKeyboard : public Keyboard {
 public:
  explicit StreamKeyboard(std::istream& in) : in_(&in) {}
  // Standard input or another descriptor, read by its buffer directly.
  explicit StreamKeyboard(FdInputBuffer& input) : direct_(&input) {}
  bool ReadLine(Screen& screen, std::string& line) override;
  bool KeyWaiting() override { return false; }
  bool WaitKey() override { return true; }

  // Far more than a typed line with all its editing keys and escape
  // sequences: the most of a line that is read before the rest is dropped.
  static constexpr size_t kLongestLineRead = 4096;

 private:
  // Read a line after another by the stream, or by the descriptor's buffer.
  std::istream* in_ = nullptr;
  FdInputBuffer* direct_ = nullptr;
  // Reads a line of `in` into read_: false at the end of the input.
  bool ReadFromStream(std::istream& in, size_t& kept);

  std::array<char, kLongestLineRead + 1> read_;  // the line as read, and room for getline's NUL
};

}  // namespace yarn
