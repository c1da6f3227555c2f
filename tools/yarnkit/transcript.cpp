// Transcript tests: reading them, playing their commands through the real
// interpreter (in a child process, on the transcript tape) within a time
// bound, judging the replies, and blessing.
#include "yarnkit/transcript.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <regex>
#include <streambuf>

#include "core/interpreter.h"
#include "platform/linux_files.h"
#include "platform/linux_keyboard.h"
#include "platform/linux_services.h"
#include "platform/screen.h"
#include "platform/tape.h"
#include "play/run.h"
#include "world/source_map.h"
#include "world/writer.h"
#include "yarnkit/compiler.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

// A text of blanks alone gives an empty string: the first loop runs a up to b and the second has
// nothing left to do.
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
      // A blank is just remembered here and written before the next visible character. Leading
      // blanks are dropped because out is still empty, trailing ones because nothing follows: "
      // A\n  B " becomes "A B".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The views point into `text`, which must outlive them and stay unchanged. A final newline adds no
// empty line, and a carriage return stays on its line until Trim removes it.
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

// The prompt that stands on its own row above the line read ("YOU, I WANT
// YOU TO") belongs to no reply.
void DropPrompt(std::string& reply) {
  // Finds the last row with text. In "OK\nYOU, I WANT YOU TO\n" end becomes 21 and start 2, so the
  // row is the 18 characters from 3, and the erase leaves "OK\n".
  size_t end = reply.size();
  while (end > 0 && (reply[end - 1] == '\n' || reply[end - 1] == ' ')) --end;
  const size_t start = reply.rfind('\n', end == 0 ? 0 : end - 1);
  const std::string_view last = std::string_view(reply).substr(
      start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
  constexpr std::string_view kPrompt = "I WANT YOU TO";
  // Just the end of the row is compared, since the words before it may differ; the whole row is
  // then removed.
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

// The play runs in a child process, which sends what happens to the parent
// over a pipe as records: a kind byte, a four-byte length, the bytes.
enum Record : char {
  kText = 'T',      // text of the transcript tape
  kReplyEnd = 'E',  // the game asks for a line: the reply so far is whole
  kCommand = 'S',   // a command was typed: its reply starts here
  kFinished = 'F',  // the run ended: "STATUS\nFATAL MESSAGE"
};

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SendRecord(int fd, Record kind, std::string_view bytes) {
  std::array<char, 5> head{kind};
  const auto size = static_cast<uint32_t>(bytes.size());
  std::memcpy(head.data() + 1, &size, sizeof size);
  // The parent has gone (it stopped the run): nothing is left to do.
  if (!WriteAll(fd, head.data(), head.size()) || !WriteAll(fd, bytes.data(), bytes.size())) _exit(1);
}

// The child's tape stream: what the tape writes goes to the parent in text
// records, so that a game that prints without end fills no memory here.
class PipeBuffer : public std::streambuf {
 public:
  explicit PipeBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

 protected:
  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    if (pptr() > pbase())
      SendRecord(fd_, kText, std::string_view(pbase(), static_cast<size_t>(pptr() - pbase())));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return 0;
  }

 private:
  int fd_;
  std::array<char, 4096> buffer_;
};

// A command of the test (UTF-8) as the PC's keyboard would give it: the
// characters of its character set as their codes, any other as "?".
std::string ToScreenCodes(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1) {
      out += lead < 0x80 ? utf8[i] : '?';
      ++i;
      continue;
    }
    char32_t cp = lead & (0x3F >> (length - 1));
    size_t n = 1;
    for (; n < length && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80; ++n)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + n]) & 0x3F);
    const int code = n == length ? ScreenCodeOf(cp) : -1;
    out += code < 0 ? '?' : static_cast<char>(code);
    i += n;
  }
  return out;
}

// The child's keyboard: types the test's commands, and tells the parent
// where each reply ends and the next begins, as the player's --transcript
// keyboard tells its tape.
class ScriptKeyboard : public yarn::Keyboard {
 public:
  ScriptKeyboard(const std::vector<std::string>& lines, yarn::Tape& tape, std::ostream& stream, int fd)
      : lines_(lines), tape_(tape), stream_(stream), fd_(fd) {}
  bool ReadLine(yarn::Screen& screen, std::string& line) override {
    tape_.BeginTypedLine(screen);
    screen.BeginLineInput();
    // The rows before the prompt's are out now: they end the last reply.
    stream_.flush();
    SendRecord(fd_, kReplyEnd, {});
    if (next_ >= lines_.size()) {
      screen.EndLineInput();
      tape_.EndTypedLine(screen, line, false);
      return false;
    }
    line = ToScreenCodes(lines_[next_++]);
    yarn::KeepTypedCharacters(line);
    screen.Write(line);
    screen.NewLine();
    screen.EndLineInput();
    tape_.EndTypedLine(screen, line, true);
    stream_.flush();
    SendRecord(fd_, kCommand, {});
    return true;
  }
  bool KeyWaiting() override { return false; }
  bool WaitKey() override { return true; }

 private:
  const std::vector<std::string>& lines_;
  yarn::Tape& tape_;
  std::ostream& stream_;
  int fd_;
  size_t next_ = 0;
};

// The child: plays the game in the current directory and ends.
[[noreturn]] void PlayInChild(int fd, const std::string& database, int columns,
                              const std::vector<std::string>& commands) {
  PipeBuffer buffer(fd);
  std::ostream stream(&buffer);
  int status = 0;
  std::string fatal;
  {
    yarn::Screen screen;
    yarn::Tape writer(stream, yarn::TapeKind::Transcript);
    screen.SetTranscript(&writer);
    ScriptKeyboard keyboard(commands, writer, stream, fd);
    yarn::SilentSound sound;
    yarn::SleepTimer timer(0.0);
    NoPrinter printer;
    yarn::LinuxFileSystem files;
    yarn::RunOptions options;
    options.Columns = static_cast<int16_t>(columns);
    options.DatabaseFile = database;
    yarn::Interpreter interpreter(yarn::Platform{screen, keyboard, sound, timer, printer, files}, options);
    status = yarn::Run(interpreter);
    fatal = interpreter.FatalMessage;
    writer.Flush();
    screen.SetTranscript(nullptr);
  }
  stream.flush();
  SendRecord(fd, kFinished, std::to_string(status) + "\n" + fatal);
  _exit(0);
}

// What the parent gathers from the child's records.
struct Gathered {
  std::string text;
  std::vector<size_t> starts, ends;
  bool finished = false;
  int status = 0;
  std::string fatal;
};

// Text beyond this is dropped: a game that prints without end is stopped by
// the time bound, and its reply is not wanted whole.
constexpr size_t kMostText = size_t{16} << 20;

// Reads the child's records until it finishes, dies or overruns the bound;
// false when it overran.
bool Gather(int fd, double seconds, Gathered& g) {
  using Clock = std::chrono::steady_clock;
  const auto bound = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  auto deadline = Clock::now() + bound;
  std::string pending;
  std::array<char, 65536> chunk;
  for (;;) {
    // Whole records first.
    while (pending.size() >= 5) {
      uint32_t size = 0;
      std::memcpy(&size, pending.data() + 1, sizeof size);
      if (pending.size() < 5 + size_t{size}) break;
      const char kind = pending[0];
      const std::string_view bytes = std::string_view(pending).substr(5, size);
      if (kind == kText && g.text.size() < kMostText) g.text.append(bytes);
      if (kind == kReplyEnd) g.ends.push_back(g.text.size());
      if (kind == kCommand) g.starts.push_back(g.text.size());
      if (kind == kReplyEnd || kind == kCommand) deadline = Clock::now() + bound;
      if (kind == kFinished) {
        g.finished = true;
        const size_t line = bytes.find('\n');
        g.status = std::atoi(std::string(bytes.substr(0, line)).c_str());
        if (line != std::string_view::npos) g.fatal = std::string(bytes.substr(line + 1));
      }
      pending.erase(0, 5 + size_t{size});
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;  // the child has ended
    pending.append(chunk.data(), static_cast<size_t>(n));
  }
}

// A UTF-8 text as characters (a byte that is no part of a character stands
// for itself).
std::wstring Wide(std::string_view utf8) {
  std::wstring out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    size_t n = 1;
    for (; n < length && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80; ++n)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + n]) & 0x3F);
    out += static_cast<wchar_t>(n == length ? cp : lead);
    i += n == length ? n : 1;
  }
  return out;
}

std::string Where(const TranscriptStep& step) {
  return step.line > 0 ? "> " + step.command : "the opening";
}

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return std::string(text) + (seconds == 1 ? " second" : " seconds");
}

// The number of characters of a UTF-8 text.
size_t Characters(std::string_view text) {
  size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A reply's rows as the lines the game wrote: a row that begins with a word
// the row above had no room for continues that row. The game breaks a row
// before a word that would reach past the row's end, and on the text
// window's last row, where most text is written, two cells earlier; each
// word is written with the blank after it.
std::vector<std::string> ReplyLines(std::string_view reply, int columns, bool opening) {
  std::vector<std::string_view> rows = Lines(reply);
  // The opening's banner and memory figure are the interpreter's, not the game's.
  if (opening)
    for (size_t n = 0; n < rows.size(); ++n)
      if (rows[n].starts_with(yarn::kTextBytesFreeLabel)) rows.erase(rows.begin(), rows.begin() + n + 1);
  std::vector<std::string> lines;
  size_t above = 0;  // the length of the row above; 0 after a blank row
  for (std::string_view row : rows) {
    const std::string text = Trim(row);
    if (text.empty()) {
      above = 0;
      continue;
    }
    const size_t firstWord = Characters(text.substr(0, text.find(' ')));
    if (above > 0 && row[0] != ' ' && above + 1 + firstWord + 3 > static_cast<size_t>(columns))
      lines.back() += " " + text;
    else
      lines.push_back(text);
    above = Characters(row);
  }
  return lines;
}

// A line of the reply as a text of the test.
std::string AsText(const std::string& line) {
  if (line[0] == '>' || line[0] == '!' || line[0] == '#' || line[0] == '\\' || line[0] == '=' ||
      line[0] == '~')
    return "\\" + line;
  return line;
}

}  // namespace

bool BeginsTestBlock(std::string_view line) {
  // The word must stand in the first column and be whole: "test" and "test door" begin a block,
  // "testing" does not. The lexer and TranscriptsInSource both ask here, so they agree on where a
  // block begins.
  return line.rfind("test", 0) == 0 && (line.size() == 4 || line[4] == ' ' || line[4] == '\t');
}

bool ParseTranscript(std::string_view text, const std::string& file, int firstLine, Transcript& out,
                     std::string& error) {
  out.file = file;
  if (out.name.empty()) out.name = file;
  if (out.label.empty()) out.label = std::filesystem::path(file).filename().string();
  out.steps.assign(1, TranscriptStep{});
  int number = firstLine - 1;
  bool started = false;
  auto fail = [&](const std::string& message) {
    error = file + ":" + std::to_string(number) + ": " + message;
    return false;
  };
  for (std::string_view raw : Lines(text)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    TranscriptStep& step = out.steps.back();
    if (line[0] == '#') {
      if (started)
        step.keep.push_back({step.words.size(), line});
      else
        out.header.push_back(line);
      continue;
    }
    if (!started && (line == "ordered" || line == "smoke" || line.rfind("columns", 0) == 0)) {
      if (line == "ordered") {
        out.ordered = true;
      } else if (line == "smoke") {
        out.smoke = true;
      } else if (line == "columns 40" || line == "columns 80") {
        out.columns = line[8] == '4' ? yarn::kGraphicsColumns : yarn::kTextColumns;
      } else {
        return fail("write columns 40 or columns 80");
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
    std::string_view rest = line;
    if (rest[0] == '!') {
      e.absent = true;
      rest = std::string_view(line).substr(1);
      while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
    }
    if (!rest.empty() && rest[0] == '\\') {
      rest.remove_prefix(1);
    } else if (!rest.empty() && (rest[0] == '=' || rest[0] == '~')) {
      e.form = rest[0] == '=' ? TextForm::Exact : TextForm::Pattern;
      rest.remove_prefix(1);
    }
    e.text = std::string(rest);
    if (e.text.empty())
      return fail(e.absent ? "'!' without the text that must not appear" : "a form without its text");
    if (e.form == TextForm::Pattern) {
      try {
        std::wregex check(Wide(e.text));
      } catch (const std::regex_error& bad) {
        return fail("not a regular expression: " + std::string(bad.what()));
      }
    }
    if (e.absent || e.form != TextForm::Words)
      step.keep.push_back({step.words.size(), line});
    else
      step.words.push_back(e.text);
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
    t.label = name.empty() ? std::to_string(out.size() + 1) : name;
    t.name = file + ": test " + t.label;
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

PlayResult PlayTranscript(const std::string& gameDir, int columns, const std::vector<std::string>& commands,
                          const PlayLimits& limits) {
  PlayResult result;
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string folder, database;
  if (!SplitGamePath(gameDir, folder, database)) {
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
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) fs::copy_file(entry.path(), work / entry.path().filename(), ec);

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    result.problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    fs::remove_all(work, ec);
    return result;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (chdir(work.c_str()) != 0) _exit(1);
    // Whatever happens, the child never returns into the caller's code.
    try {
      PlayInChild(pipeEnds[1], database, columns, commands);
    } catch (const std::exception& e) {
      SendRecord(pipeEnds[1], kFinished, std::string("1\nthe interpreter stopped: ") + e.what());
    } catch (...) {
      SendRecord(pipeEnds[1], kFinished, "1\nthe interpreter stopped");
    }
    _exit(1);
  }
  close(pipeEnds[1]);
  if (child < 0) {
    result.problem = std::string("cannot start the game: ") + std::strerror(errno);
    close(pipeEnds[0]);
    fs::remove_all(work, ec);
    return result;
  }
  Gathered g;
  const bool inTime = Gather(pipeEnds[0], limits.secondsPerCommand, g);
  if (!inTime) kill(child, SIGKILL);
  close(pipeEnds[0]);
  int wait = 0;
  while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  fs::remove_all(work, ec);

  result.status = g.status;
  result.fatal = g.fatal;
  if (!inTime) {
    result.hung = true;
    result.status = 1;
  } else if (!g.finished) {
    result.status = 1;
    result.fatal = WIFSIGNALED(wait)
                       ? std::string("the interpreter crashed (") + strsignal(WTERMSIG(wait)) + ")"
                       : "the interpreter ended without a word";
  }
  const std::string& text = g.text;
  const auto& starts = g.starts;
  const auto& ends = g.ends;
  // The opening runs to the first read; each reply from its command's echo
  // to the next read, the last one to the end of the tape.
  result.replies.push_back(text.substr(0, ends.empty() ? text.size() : ends[0]));
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < ends.size() && i + 1 < starts.size() ? ends[i + 1] : text.size();
    result.replies.push_back(text.substr(starts[i], end - starts[i]));
  }
  for (std::string& reply : result.replies) DropPrompt(reply);
  result.secondsPerCommand = limits.secondsPerCommand;
  return result;
}

std::vector<std::string> CheckTranscript(const Transcript& t, const PlayResult& played) {
  std::vector<std::string> failures;
  if (!played.problem.empty()) return {t.name + ": " + played.problem};
  size_t checked = 0;
  for (size_t i = 0; i < t.steps.size(); ++i) {
    const TranscriptStep& step = t.steps[i];
    const int line = step.line > 0 ? step.line : t.block ? t.firstLine : 1;
    const std::string where = t.file + ":" + std::to_string(line) + ": " + Where(step) + ": ";
    if (i >= played.replies.size()) {
      if (played.hung || !played.fatal.empty()) break;  // said at the command that stopped it
      const TranscriptStep& last = t.steps[played.replies.size() - 1];
      failures.push_back(where + "the game ended before this command, at " + Where(last) +
                         (last.line > 0 ? " (line " + std::to_string(last.line) + ")" : ""));
      break;
    }
    const std::string& raw = played.replies[i];
    auto shown = [&raw] {
      std::string message = "; it was:";
      std::vector<std::string_view> rows = Lines(raw);
      while (!rows.empty() && Trim(rows.back()).empty()) rows.pop_back();
      while (!rows.empty() && Trim(rows.front()).empty()) rows.erase(rows.begin());
      if (rows.empty()) return std::string("; it printed nothing");
      for (std::string_view l : rows) message += "\n    | " + std::string(l);
      return message;
    };
    if (i + 1 == played.replies.size()) {
      if (played.hung)
        failures.push_back(where + "did not finish within " + SecondsText(played.secondsPerCommand) +
                           " (an endless loop?)" + shown());
      else if (!played.fatal.empty())
        failures.push_back(where + "fatal error: " + played.fatal + shown());
    }
    const std::string reply = Flatten(raw);
    // Words and patterns are found character by character, not byte by byte.
    const std::wstring wide = Wide(reply);
    size_t from = 0;
    for (const TranscriptExpect& e : step.expects) {
      ++checked;
      const std::string text = e.form == TextForm::Exact ? e.text : Flatten(e.text);
      size_t found = std::wstring::npos, length = 0;
      if (e.form == TextForm::Exact) {
        // Within one row: the reply as its rows stand.
        for (std::string_view row : Lines(raw))
          if (row.find(text) != std::string_view::npos) found = 0;
      } else if (e.form == TextForm::Pattern) {
        std::wsmatch match;
        const std::wregex pattern(Wide(e.text));
        const auto begin = wide.begin() + static_cast<std::ptrdiff_t>(e.absent ? 0 : from);
        if (std::regex_search(begin, wide.end(), match, pattern)) {
          found = static_cast<size_t>(match.position(0) + (begin - wide.begin()));
          length = static_cast<size_t>(match.length(0));
        }
      } else {
        const std::wstring w = Wide(text);
        found = wide.find(w, e.absent ? 0 : from);
        length = w.size();
      }
      const bool present = found != std::wstring::npos;
      const char* what = e.form == TextForm::Pattern ? "match" : "hold";
      std::string problem;
      if (e.absent && present)
        problem = std::string("the reply ") + (e.form == TextForm::Pattern ? "matches" : "holds") + " \"" +
                  text + "\"";
      if (!e.absent && !present)
        problem =
            std::string("the reply does not ") + what + " \"" + text + "\"" +
            (t.ordered && from > 0 && e.form == TextForm::Words && wide.find(Wide(text)) != std::wstring::npos
                 ? " after the texts before it"
                 : "");
      if (!e.absent && present && t.ordered && e.form != TextForm::Exact) from = found + length;
      if (problem.empty()) continue;
      failures.push_back(t.file + ":" + std::to_string(e.line) + ": " + Where(step) + ": " + problem +
                         shown());
    }
  }
  if (checked == 0 && !t.smoke && failures.empty())
    failures.push_back(
        t.file + ":" + std::to_string(t.block ? t.firstLine : 1) +
        ": 0 texts checked: the test plays its commands and checks nothing (write the texts the "
        "replies must hold, or mark it smoke)");
  return failures;
}

std::string BlessTranscript(const Transcript& t, const PlayResult& played) {
  std::string out;
  for (const std::string& h : t.header) out += h + "\n";
  for (size_t i = 0; i < t.steps.size(); ++i) {
    const TranscriptStep& step = t.steps[i];
    if (step.line > 0) out += "> " + step.command + "\n";
    if (i >= played.replies.size()) {
      for (const KeptLine& k : step.keep) out += k.line + "\n";
      continue;
    }
    const std::vector<std::string> lines = ReplyLines(played.replies[i], t.columns, i == 0);
    // Each kept line goes after the line of the reply where the text it
    // followed now ends, or at the end when that text is gone.
    std::string joined;
    std::vector<size_t> lineEnds;
    for (const std::string& line : lines) {
      if (!joined.empty()) joined += ' ';
      joined += Flatten(line);
      lineEnds.push_back(joined.size());
    }
    std::vector<size_t> anchorLine(step.words.size() + 1, lines.size());
    anchorLine[0] = 0;
    size_t from = 0;
    for (size_t w = 0; w < step.words.size(); ++w) {
      const std::string text = Flatten(step.words[w]);
      const size_t found = joined.find(text, from);
      if (found == std::string::npos) continue;
      from = found + text.size();
      size_t line = 0;
      while (line + 1 < lineEnds.size() && lineEnds[line] < from) ++line;
      anchorLine[w + 1] = line + 1;
    }
    for (size_t n = 0; n <= lines.size(); ++n) {
      for (const KeptLine& k : step.keep)
        if (anchorLine[k.after] == n) out += k.line + "\n";
      if (n < lines.size()) out += AsText(lines[n]) + "\n";
    }
  }
  return out;
}

namespace {

namespace fs = std::filesystem;

// A directory of our own that is removed with what it holds at the end.
struct TemporaryDirectory {
  fs::path path;
  ~TemporaryDirectory() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

bool IsSource(const std::string& path) {
  return path.size() > 5 && path.substr(path.size() - 5) == ".yarn";
}

bool IsDatabaseName(const std::string& name) {
  static const std::regex pattern("YRN[0-9][0-9].\\.DAT", std::regex::icase);
  return std::regex_match(name, pattern);
}

bool IsPictureName(const std::string& name) {
  static const std::regex pattern(".*\\.PAK", std::regex::icase);
  return std::regex_match(name, pattern);
}

// Compiles `source` (its text `text`) into a database's bytes, with its source
// map; false with the compiler's messages in `error`.
bool CompileSource(const std::string& source, const std::string& text, std::string& database,
                   std::string& map, std::string& error) {
  yarn::World world;
  std::vector<CompileError> errors;
  yarn::SourceMap sourceMap;
  const bool compiled = Compile(text, source, world, errors, &sourceMap);
  for (const CompileError& e : errors)
    if (!e.warning)
      error += (error.empty() ? "" : "\n") + e.file + ":" + std::to_string(e.line) + ":" +
               std::to_string(e.column) + ": error: " + e.message;
  if (!compiled) {
    if (error.empty()) error = source + ": does not compile";
    return false;
  }
  database = yarn::WriteDatabase(world);
  sourceMap.database = yarn::DatabaseStamp(database);
  map = yarn::WriteSourceMap(sourceMap);
  return true;
}

// The game built from a source into `dir`: its database and map, and the
// picture files that stand beside the source.
bool BuildFromSource(const std::string& source, const fs::path& dir, std::string& error) {
  std::string text, database, map;
  if (!ReadWholeFile(source, text, error) || !CompileSource(source, text, database, map, error)) return false;
  if (!WriteWholeFile((dir / "YRN01A.DAT").string(), database, error) ||
      !WriteWholeFile((dir / yarn::SourceMapName("YRN01A.DAT")).string(), map, error))
    return false;
  std::error_code ec;
  const fs::path beside =
      fs::path(source).parent_path().empty() ? fs::path(".") : fs::path(source).parent_path();
  for (const fs::directory_entry& entry : fs::directory_iterator(beside, ec))
    if (entry.is_regular_file(ec) && IsPictureName(entry.path().filename().string()))
      fs::copy_file(entry.path(), dir / entry.path().filename(), ec);
  return true;
}

// The databases of a game: the file itself, or those of the directory.
std::vector<fs::path> DatabasesOf(const std::string& game) {
  std::error_code ec;
  if (fs::is_regular_file(game, ec)) return {fs::path(game)};
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(game, ec))
    if (entry.is_regular_file(ec) && IsDatabaseName(entry.path().filename().string()))
      found.push_back(entry.path());
  return found;
}

// False, with why, when the game's database is not what the source `path`
// (its text `text`) compiles to: the source has been edited since. A source
// that a database's map names as another file is not its source.
bool UpToDate(const std::string& game, const std::string& path, const std::string& text, std::string& error) {
  const std::vector<fs::path> databases = DatabasesOf(game);
  if (databases.empty()) return true;  // the run says what is missing
  bool concerned = false;
  for (const fs::path& database : databases) {
    std::string mapText;
    yarn::SourceMap map;
    if (!ReadWholeFile(yarn::SourceMapName(database.string()), mapText) ||
        !yarn::ParseSourceMap(mapText, map) || map.source.empty() ||
        fs::path(map.source).filename() == fs::path(path).filename())
      concerned = true;
  }
  if (!concerned) return true;
  std::string compiled, map, why;
  if (!CompileSource(path, text, compiled, map, why)) {
    error = path + ": does not compile, so " + game + " cannot be its game:\n" + why;
    return false;
  }
  for (const fs::path& database : databases) {
    std::string bytes;
    if (ReadWholeFile(database.string(), bytes) && bytes == compiled) return true;
  }
  error = game + ": not what " + path +
          " compiles to (the source has changed since): compile it again, or give " +
          "the source as the game (yarnkit test " + path + ")";
  return false;
}

}  // namespace

int RunTranscriptTests(const std::string& game, const std::vector<std::string>& files, const TestRun& run,
                       std::string& usageError) {
  // A source is compiled first, into a directory of its own.
  std::string gameDir = game;
  TemporaryDirectory built;
  const bool fromSource = IsSource(game);
  if (fromSource) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "yarnkit-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      usageError = "cannot make a temporary directory";
      return 2;
    }
    built.path = pattern;
    if (!BuildFromSource(game, built.path, usageError)) return 2;
    gameDir = built.path.string();
  }
  std::vector<std::string> paths = files;
  if (paths.empty() && fromSource) paths.push_back(game);
  if (paths.empty()) {
    usageError = "no tests given (transcript files, or .yarn sources with test blocks)";
    return 2;
  }

  struct Loaded {
    std::string path, text;
    std::vector<Transcript> tests;
  };
  std::vector<Loaded> loaded;
  bool anyChosen = false;
  for (const std::string& path : paths) {
    Loaded l;
    l.path = path;
    if (!ReadWholeFile(path, l.text, usageError)) return 2;
    std::string error;
    if (IsSource(path)) {
      if (!TranscriptsInSource(l.text, path, l.tests, error)) {
        usageError = error;
        return 2;
      }
      if (!fromSource && !UpToDate(game, path, l.text, usageError)) return 2;
    } else {
      Transcript t;
      if (!ParseTranscript(l.text, path, 1, t, error)) {
        usageError = error;
        return 2;
      }
      l.tests.push_back(std::move(t));
    }
    for (const Transcript& t : l.tests) anyChosen = anyChosen || run.only.empty() || t.label == run.only;
    loaded.push_back(std::move(l));
  }
  if (!anyChosen) {
    usageError =
        "no test named " + run.only + " (--only takes a test block's name or a transcript file's name)";
    return 2;
  }

  int passed = 0, failed = 0, commands = 0;
  for (Loaded& l : loaded) {
    // Blessed blocks, written back from the last one up once all have run,
    // so that the earlier keep their lines.
    std::vector<std::pair<const Transcript*, std::string>> blessed;
    for (const Transcript& t : l.tests) {
      if (!run.only.empty() && t.label != run.only) continue;
      std::vector<std::string> typed;
      for (size_t i = 1; i < t.steps.size(); ++i) typed.push_back(t.steps[i].command);
      const PlayResult played = PlayTranscript(gameDir, t.columns, typed, run.limits);
      if (!played.problem.empty()) {
        usageError = played.problem;
        return 2;
      }
      commands += static_cast<int>(typed.size());
      if (run.bless) {
        // A play that stopped (a fatal error, a hang, the game's end) is not the
        // game's answer to bless: it is said as a failure, and the test kept.
        Transcript playOnly = t;
        playOnly.smoke = true;
        for (TranscriptStep& step : playOnly.steps) step.expects.clear();
        const std::vector<std::string> stopped = CheckTranscript(playOnly, played);
        if (stopped.empty()) {
          blessed.emplace_back(&t, BlessTranscript(t, played));
          continue;
        }
        std::printf("FAIL %s (not blessed)\n", TerminalSafe(t.name).c_str());
        for (const std::string& f : stopped) std::printf("  %s\n", TerminalSafe(f).c_str());
        ++failed;
        continue;
      }
      const std::vector<std::string> failures = CheckTranscript(t, played);
      std::printf("%s %s (%zu command%s)\n", failures.empty() ? "PASS" : "FAIL", TerminalSafe(t.name).c_str(),
                  typed.size(), typed.size() == 1 ? "" : "s");
      for (const std::string& f : failures) std::printf("  %s\n", TerminalSafe(f).c_str());
      (failures.empty() ? passed : failed) += 1;
    }
    if (!run.bless || blessed.empty()) continue;
    if (l.tests.size() == 1 && !l.tests[0].block) {
      l.text = blessed[0].second;
    } else {
      std::vector<std::string> lines;
      for (std::string_view line : Lines(l.text)) lines.emplace_back(line);
      for (auto b = blessed.rbegin(); b != blessed.rend(); ++b) {
        const Transcript& t = *b->first;
        std::vector<std::string> body;
        for (std::string_view line : Lines(b->second)) body.push_back("  " + std::string(line));
        lines.erase(lines.begin() + t.firstLine, lines.begin() + t.lastLine);
        lines.insert(lines.begin() + t.firstLine, body.begin(), body.end());
      }
      l.text.clear();
      for (const std::string& line : lines) l.text += line + "\n";
    }
    if (!WriteWholeFile(l.path, l.text, usageError)) return 2;
    std::printf("blessed %s (%zu test%s)\n", TerminalSafe(l.path).c_str(), blessed.size(),
                blessed.size() == 1 ? "" : "s");
  }
  if (run.bless) return failed == 0 ? 0 : 1;
  std::printf("%d test%s, %d command%s: %d passed, %d failed\n", passed + failed,
              passed + failed == 1 ? "" : "s", commands, commands == 1 ? "" : "s", passed, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace yarnkit
