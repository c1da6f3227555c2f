#pragma once
// A scripted key sequence for driving the window without a person at it (the
// tests do): a file of steps, one a line, each taken when the window waits
// for input and has nothing else to do. Blank lines and lines starting with
// "#" are skipped.
//
//   text WORDS      types the characters of WORDS (everything after one blank)
//   line WORDS      the same, then Enter
//   key NAME        one key by its SDL name, with optional modifiers:
//                   "key Return", "key Space", "key Alt+Return", "key F12"
//   clipboard TEXT  puts TEXT on the clipboard (for pasting; "\n" a line break)
//   click [BUTTON]  a mouse click in the window: left (the default), middle
//   wheel N         turns the mouse wheel N notches (negative: towards the player)
//   resize W H      resizes the window and waits until it has that size
//   wait MS         lets MS milliseconds pass before the next step
//   capture FILE    writes what the window shows, less the blinking cursor,
//                   as a PPM file (a relative name is taken from the
//                   script's directory)
//   title FILE      writes the window's title to FILE (a line)
//   close           closes the window
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace yarn::window {

struct ScriptStep {
  enum class Kind { Text, Key, Clipboard, Click, Wheel, Resize, Wait, Capture, Title, Close };
  Kind kind = Kind::Text;
  std::string text;  // Text, Clipboard: the characters; Capture, Title: the file
  SDL_Keycode key = SDLK_UNKNOWN;
  uint16_t modifiers = KMOD_NONE;
  int w = 0;  // Resize: the size; Wait: w is the time; Click: the button; Wheel: the notches
  int h = 0;
};

// Reads the script `path`; false with `error` set for a file that cannot be
// read or a step it does not know.
bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace yarn::window
