// Transcript tests: reading them, playing their commands through the real
// interpreter on the plain screen tape, judging the replies, and blessing.
#include "yarnkit/transcript.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/interpreter.h"
#include "platform/linux_files.h"
#include "platform/linux_keyboard.h"
#include "platform/linux_services.h"
#include "platform/screen.h"
#include "platform/tape.h"
#include "play/run.h"
#include "yarnkit/kit_files.h"

namespace yarnkit {

namespace {

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// Line breaks and runs of blanks count as one blank, so that a text matches
// however the screen wrapped it.
std::string Flatten(std::string_view s) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

class ScriptKeyboard : public yarn::Keyboard {
 public:
  ScriptKeyboard(const std::vector<std::string>& lines, const std::ostringstream& tape)
      : lines_(lines), tape_(tape) {}
  bool ReadLine(yarn::Screen& screen, std::string& line) override {
    screen.BeginLineInput();
    // The rows before the prompt's are out now: they end the last reply.
    replyEnds_.push_back(tape_.view().size());
    if (next_ >= lines_.size()) {
      screen.EndLineInput();
      return false;
    }
    line = lines_[next_++];
    yarn::KeepTypedCharacters(line);
    screen.Write(line);
    screen.NewLine();
    screen.EndLineInput();
    replyStarts_.push_back(tape_.view().size());
    return true;
  }
  bool KeyWaiting() override { return false; }
  bool WaitKey() override { return true; }
  std::vector<size_t> replyStarts_, replyEnds_;

 private:
  const std::vector<std::string>& lines_;
  const std::ostringstream& tape_;
  size_t next_ = 0;
};

// The prompt that stands on its own row above the line read ("YOU, I WANT
// YOU TO") belongs to no reply.
void DropPrompt(std::string& reply) {
  size_t end = reply.size();
  while (end > 0 && (reply[end - 1] == '\n' || reply[end - 1] == ' ')) --end;
  const size_t start = reply.rfind('\n', end == 0 ? 0 : end - 1);
  const std::string_view last = std::string_view(reply).substr(
      start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
  constexpr std::string_view kPrompt = "I WANT YOU TO";
  if (last.size() >= kPrompt.size() && last.substr(last.size() - kPrompt.size()) == kPrompt)
    reply.erase(start == std::string::npos ? 0 : start + 1);
}

class NoPrinter : public yarn::Printer {
 public:
  void Write(std::string_view) override {}
  void NewLine() override {}
  void WriteChar(char) override {}
  void SetWidth(int) override {}
};

}  // namespace

bool BeginsTestBlock(std::string_view line) {
  return line.rfind("test", 0) == 0 && (line.size() == 4 || line[4] == ' ' || line[4] == '\t');
}

bool ParseTranscript(std::string_view text, const std::string& file, int firstLine, Transcript& out,
                     std::string& error) {
  out.file = file;
  if (out.name.empty()) out.name = file;
  out.steps.assign(1, TranscriptStep{});
  int number = firstLine - 1;
  bool started = false;
  for (std::string_view raw : Lines(text)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    TranscriptStep& step = out.steps.back();
    if (line[0] == '#') {
      (started ? step.keep : out.header).push_back(line);
      continue;
    }
    if (!started && (line == "ordered" || line.rfind("columns", 0) == 0)) {
      if (line == "ordered") {
        out.ordered = true;
      } else if (line == "columns 40" || line == "columns 80") {
        out.columns = line[8] == '4' ? 40 : 80;
      } else {
        error = file + ":" + std::to_string(number) + ": write columns 40 or columns 80";
        return false;
      }
      out.header.push_back(line);
      continue;
    }
    started = true;
    if (line[0] == '>') {
      TranscriptStep next;
      next.line = number;
      next.command = Trim(std::string_view(line).substr(1));
      out.steps.push_back(next);
      continue;
    }
    TranscriptExpect e;
    e.line = number;
    e.text = line;
    if (line[0] == '!') {
      e.absent = true;
      e.text = Trim(std::string_view(line).substr(1));
      step.keep.push_back(line);
    } else if (line[0] == '\\') {
      e.text = line.substr(1);
    }
    if (e.text.empty()) {
      error = file + ":" + std::to_string(number) + ": '!' without the text that must not appear";
      return false;
    }
    step.expects.push_back(e);
  }
  if (out.steps.size() == 1 && out.steps[0].expects.empty()) {
    error = file + ": the test has neither commands nor texts";
    return false;
  }
  return true;
}

bool TranscriptsInSource(std::string_view source, const std::string& file, std::vector<Transcript>& out,
                         std::string& error) {
  const std::vector<std::string_view> lines = Lines(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!BeginsTestBlock(lines[i])) continue;
    Transcript t;
    t.block = true;
    t.firstLine = static_cast<int>(i) + 1;
    const std::string name = Trim(lines[i].substr(4));
    t.name = file + ": test " + (name.empty() ? std::to_string(out.size() + 1) : name);
    std::string body;
    size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      const std::string_view l = lines[j];
      if (!l.empty() && l[0] != ' ' && l[0] != '\t' && Trim(l) != "") break;
      body += std::string(l) + "\n";
    }
    // Blank lines after the block belong to what follows.
    while (j > i + 1 && Trim(lines[j - 1]).empty()) --j;
    t.lastLine = static_cast<int>(j);
    if (!ParseTranscript(body, file, static_cast<int>(i) + 2, t, error)) return false;
    out.push_back(std::move(t));
    i = j - 1;
  }
  return true;
}

PlayResult PlayTranscript(const std::string& gameDir, int columns, const std::vector<std::string>& commands) {
  PlayResult result;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path source = gameDir;
  std::string database;
  if (fs::is_regular_file(source, ec)) {
    database = source.filename().string();
    source = source.parent_path().empty() ? fs::path(".") : source.parent_path();
  }
  if (!fs::is_directory(source, ec)) {
    result.problem = gameDir + ": not a game directory";
    return result;
  }
  // A copy of the game's files, so that what the game writes stays there.
  std::string pattern = (fs::temp_directory_path(ec) / "yarnkit-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    result.problem = "cannot make a temporary directory";
    return result;
  }
  const fs::path work = pattern;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, ec))
    if (entry.is_regular_file(ec)) fs::copy_file(entry.path(), work / entry.path().filename(), ec);
  const fs::path home = fs::current_path(ec);
  fs::current_path(work, ec);

  std::ostringstream tape;
  {
    yarn::Screen screen;
    yarn::Tape writer(tape);
    screen.SetTape(&writer);
    ScriptKeyboard keyboard(commands, tape);
    yarn::SilentSound sound;
    yarn::SleepTimer timer(0.0);
    NoPrinter printer;
    yarn::LinuxFileSystem files;
    yarn::RunOptions options;
    options.Columns = static_cast<int16_t>(columns);
    options.DatabaseFile = database;
    yarn::Interpreter interpreter(yarn::Platform{screen, keyboard, sound, timer, printer, files}, options);
    result.status = yarn::Run(interpreter);
    result.fatal = interpreter.FatalMessage;
    screen.SetTape(nullptr);
    const std::string text = tape.str();
    const auto& starts = keyboard.replyStarts_;
    const auto& ends = keyboard.replyEnds_;
    // The opening runs to the first read; each reply from its command's echo
    // to the next read, the last one to the end of the tape.
    result.replies.push_back(text.substr(0, ends.empty() ? text.size() : ends[0]));
    for (size_t i = 0; i < starts.size(); ++i) {
      const size_t end = i + 1 < ends.size() && i + 1 < starts.size() ? ends[i + 1] : text.size();
      result.replies.push_back(text.substr(starts[i], end - starts[i]));
    }
    for (std::string& reply : result.replies) DropPrompt(reply);
  }
  fs::current_path(home, ec);
  fs::remove_all(work, ec);
  return result;
}

std::vector<std::string> CheckTranscript(const Transcript& t, const PlayResult& played) {
  std::vector<std::string> failures;
  if (!played.problem.empty()) return {t.name + ": " + played.problem};
  for (size_t i = 0; i < t.steps.size(); ++i) {
    const TranscriptStep& step = t.steps[i];
    const std::string where = step.line > 0 ? "> " + step.command : "the opening";
    if (i >= played.replies.size()) {
      std::string why = "the game ended before this command";
      if (!played.fatal.empty()) why += " (" + played.fatal + ")";
      failures.push_back(t.file + ":" + std::to_string(step.line) + ": " + where + ": " + why);
      break;
    }
    const std::string reply = Flatten(played.replies[i]);
    size_t from = 0;
    for (const TranscriptExpect& e : step.expects) {
      const std::string text = Flatten(e.text);
      const size_t found = reply.find(text, e.absent ? 0 : from);
      std::string problem;
      if (e.absent && found != std::string::npos) problem = "the reply holds \"" + text + "\"";
      if (!e.absent && found == std::string::npos)
        problem = "the reply does not hold \"" + text + "\"" +
                  (t.ordered && reply.find(text) != std::string::npos ? " after the texts before it" : "");
      if (!e.absent && found != std::string::npos && t.ordered) from = found + text.size();
      if (problem.empty()) continue;
      std::string message =
          t.file + ":" + std::to_string(e.line) + ": " + where + ": " + problem + "; it was:";
      std::vector<std::string_view> shown = Lines(played.replies[i]);
      while (!shown.empty() && Trim(shown.back()).empty()) shown.pop_back();
      while (!shown.empty() && Trim(shown.front()).empty()) shown.erase(shown.begin());
      for (std::string_view l : shown) message += "\n    | " + std::string(l);
      failures.push_back(message);
    }
  }
  return failures;
}

std::string BlessTranscript(const Transcript& t, const PlayResult& played) {
  std::string out;
  for (const std::string& h : t.header) out += h + "\n";
  for (size_t i = 0; i < t.steps.size(); ++i) {
    const TranscriptStep& step = t.steps[i];
    if (step.line > 0) out += "> " + step.command + "\n";
    for (const std::string& k : step.keep) out += k + "\n";
    if (i >= played.replies.size()) continue;
    std::vector<std::string_view> lines = Lines(played.replies[i]);
    // The opening's banner and memory figure are the interpreter's, not the game's.
    if (i == 0)
      for (size_t n = 0; n < lines.size(); ++n)
        if (lines[n].starts_with(yarn::kTextBytesFreeLabel))
          lines.erase(lines.begin(), lines.begin() + n + 1);
    for (std::string_view l : lines) {
      std::string line = Trim(l);
      if (line.empty()) continue;
      if (line[0] == '>' || line[0] == '!' || line[0] == '#' || line[0] == '\\') line = "\\" + line;
      out += line + "\n";
    }
  }
  return out;
}

int RunTranscriptTests(const std::string& gameDir, const std::vector<std::string>& files, bool bless,
                       std::string& usageError) {
  struct Loaded {
    std::string path, text;
    std::vector<Transcript> tests;
  };
  std::vector<Loaded> loaded;
  for (const std::string& path : files) {
    Loaded l;
    l.path = path;
    if (!ReadWholeFile(path, l.text, usageError)) return 2;
    std::string error;
    const bool source = path.size() > 5 && path.substr(path.size() - 5) == ".yarn";
    if (source) {
      if (!TranscriptsInSource(l.text, path, l.tests, error)) {
        usageError = error;
        return 2;
      }
    } else {
      Transcript t;
      if (!ParseTranscript(l.text, path, 1, t, error)) {
        usageError = error;
        return 2;
      }
      l.tests.push_back(std::move(t));
    }
    loaded.push_back(std::move(l));
  }
  int passed = 0, failed = 0, commands = 0;
  for (Loaded& l : loaded) {
    std::vector<std::string> lines;
    for (std::string_view line : Lines(l.text)) lines.emplace_back(line);
    // Blocks are written back from the last one up, so the earlier keep their lines.
    for (size_t n = l.tests.size(); n-- > 0;) {
      const Transcript& t = l.tests[n];
      std::vector<std::string> typed;
      for (size_t i = 1; i < t.steps.size(); ++i) typed.push_back(t.steps[i].command);
      const PlayResult played = PlayTranscript(gameDir, t.columns, typed);
      if (!played.problem.empty()) {
        usageError = played.problem;
        return 2;
      }
      commands += static_cast<int>(typed.size());
      if (bless) {
        const std::string blessed = BlessTranscript(t, played);
        if (!t.block) {
          l.text = blessed;
          continue;
        }
        std::vector<std::string> body;
        for (std::string_view b : Lines(blessed)) body.push_back("  " + std::string(b));
        lines.erase(lines.begin() + t.firstLine, lines.begin() + t.lastLine);
        lines.insert(lines.begin() + t.firstLine, body.begin(), body.end());
        continue;
      }
      const std::vector<std::string> failures = CheckTranscript(t, played);
      std::printf("%s %s (%zu command%s)\n", failures.empty() ? "PASS" : "FAIL", t.name.c_str(), typed.size(),
                  typed.size() == 1 ? "" : "s");
      for (const std::string& f : failures) std::printf("  %s\n", TerminalSafe(f).c_str());
      (failures.empty() ? passed : failed) += 1;
    }
    if (bless) {
      if (l.tests.size() == 1 && !l.tests[0].block) {
        // l.text holds the blessed file
      } else {
        l.text.clear();
        for (const std::string& line : lines) l.text += line + "\n";
      }
      if (!WriteWholeFile(l.path, l.text, usageError)) return 2;
      std::printf("blessed %s (%zu test%s)\n", l.path.c_str(), l.tests.size(),
                  l.tests.size() == 1 ? "" : "s");
    }
  }
  if (bless) return 0;
  std::printf("%d test%s, %d command%s: %d passed, %d failed\n", passed + failed,
              passed + failed == 1 ? "" : "s", commands, commands == 1 ? "" : "s", passed, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace yarnkit
