// Reading a window key script: one step a line (text, a key, the clipboard,
// a click, the wheel, resize, wait, capture, title, close).
#include "frontends/window/script_keys.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace yarn::window {
namespace {

// `name` is a copy because the modifiers are cut off its front one at a time: "Ctrl+Shift+F2"
// becomes "Shift+F2", then "F2", with both bits gathered in step.modifiers.
bool ParseKey(std::string name, ScriptStep& step) {
  step.kind = ScriptStep::Kind::Key;
  for (;;) {
    const size_t plus = name.find('+');
    // A plus at the very start or end belongs to the key's own name, so "Ctrl++" is Ctrl with the
    // plus key and "Keypad +" stays whole.
    if (plus == std::string::npos || plus == 0 || plus + 1 == name.size()) break;
    const std::string modifier = name.substr(0, plus);
    if (modifier == "Alt")
      step.modifiers |= KMOD_LALT;
    else if (modifier == "Ctrl")
      step.modifiers |= KMOD_LCTRL;
    else if (modifier == "Shift")
      step.modifiers |= KMOD_LSHIFT;
    else
      return false;
    name.erase(0, plus + 1);
  }
  step.key = SDL_GetKeyFromName(name.c_str());
  return step.key != SDLK_UNKNOWN;
}

bool ParseStep(const std::string& line, const std::filesystem::path& base, ScriptStep& step) {
  // Just the first blank separates, so further blanks in a text step are typed. Without a blank
  // the whole line is the verb and `rest` is empty.
  const size_t blank = line.find(' ');
  const std::string verb = line.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  if (verb == "text" || verb == "line") {
    step.kind = ScriptStep::Kind::Text;
    step.text = rest;
    if (verb == "line") step.text += '\n';
    return true;
  }
  if (verb == "key") return ParseKey(rest, step);
  if (verb == "clipboard") {
    step.kind = ScriptStep::Kind::Clipboard;
    // "\\n" stands for a line break.
    for (size_t i = 0; i < rest.size(); ++i) {
      // A backslash before another character, or at the end, is kept as it is.
      const bool lineBreak = rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n';
      step.text += lineBreak ? '\n' : rest[i];
      if (lineBreak) ++i;
    }
    return true;
  }
  if (verb == "click") {
    step.kind = ScriptStep::Kind::Click;
    // Zero marks an unknown button name; SDL numbers its buttons from 1, so it cannot clash with a
    // real one.
    step.w = rest.empty() || rest == "left" ? SDL_BUTTON_LEFT : rest == "middle" ? SDL_BUTTON_MIDDLE : 0;
    return step.w != 0;
  }
  if (verb == "wheel") {
    step.kind = ScriptStep::Kind::Wheel;
    std::istringstream in(rest);
    return static_cast<bool>(in >> step.w) && step.w != 0;
  }
  if (verb == "resize") {
    step.kind = ScriptStep::Kind::Resize;
    std::istringstream in(rest);
    return static_cast<bool>(in >> step.w >> step.h) && step.w > 0 && step.h > 0;
  }
  if (verb == "wait") {
    step.kind = ScriptStep::Kind::Wait;
    std::istringstream in(rest);
    return static_cast<bool>(in >> step.w) && step.w >= 0;
  }
  if (verb == "capture") {
    step.kind = ScriptStep::Kind::Capture;
    // With an absolute name the path operator drops `base` and keeps the name alone.
    step.text = (base / rest).string();
    return !rest.empty();
  }
  if (verb == "title") {
    step.kind = ScriptStep::Kind::Title;
    step.text = (base / rest).string();
    return !rest.empty();
  }
  if (verb == "close" && rest.empty()) {
    step.kind = ScriptStep::Kind::Close;
    return true;
  }
  return false;
}

}  // namespace

// Steps are appended as they are read, so after a bad line `steps` still holds those before it;
// use it on true only.
bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the key script";
    return false;
  }
  const std::filesystem::path base = std::filesystem::absolute(path).parent_path();
  std::string line;
  // Skipped lines are counted too, so that the number in the error matches the line in a text
  // editor.
  for (int number = 1; std::getline(in, line); ++number) {
    // The carriage return of a CR LF file would otherwise be typed as text or spoil a key or file
    // name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    ScriptStep step;
    if (!ParseStep(line, base, step)) {
      error = path + ", line " + std::to_string(number) + ": not a key script step: " + line;
      return false;
    }
    steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace yarn::window
