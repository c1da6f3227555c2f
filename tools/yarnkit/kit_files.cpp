// The authoring kit's file access: through the player's bounded reads and
// atomic writes, so that the kit can neither hang on nor damage a file.
#include "yarnkit/kit_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/file_io.h"
#include "world/loader.h"

namespace yarnkit {

// Moves whole files between disk and memory, guards an output path against naming the input,
// splits a game's path and prepares text for a terminal. Disk access goes through
// yarn::ReadRegularFile and yarn::ReplaceFile, and the functions here put the path in front of the
// reason for a failure. The overloads without `error` drop that reason, and LoadDatabaseFile reads
// through ReadWholeFile before it parses. TerminalSafe takes its text one sequence at a time, with
// Utf8Sequence telling it how many bytes belong together.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
  std::string problem;
  if (yarn::ReadRegularFile(path, yarn::kLargestGameFile, out, problem)) return true;
  error = path + ": " + problem;
  return false;
}

bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error) {
  std::string problem;
  if (yarn::ReplaceFile(path, data, problem)) return true;
  error = path + ": " + problem;
  return false;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::string error;
  return ReadWholeFile(path, out, error);
}

bool WriteWholeFile(const std::string& path, std::string_view data) {
  std::string error;
  return WriteWholeFile(path, data, error);
}

bool OutputIsNotInput(const std::string& input, const std::string& output, std::string& error) {
  // Equal spellings are caught by the string comparison alone; SameFile is for two spellings of
  // one file.
  if (input != output && !yarn::SameFile(input, output)) return true;
  error = output + ": is the input file; give another output";
  return false;
}

bool SplitGamePath(const std::string& game, std::string& folder, std::string& database) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = game;
  database.clear();
  // With the error code passed, a path that cannot be examined counts as no regular file instead
  // of throwing.
  if (fs::is_regular_file(dir, ec)) {
    database = dir.filename().string();
    // A bare file name has an empty parent path, which would fail the directory test below, so "."
    // stands in for it.
    dir = dir.parent_path().empty() ? fs::path(".") : dir.parent_path();
  }
  folder = dir.string();
  return fs::is_directory(dir, ec);
}

bool LoadDatabaseFile(const std::string& path, yarn::World& world, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text, error)) return false;
  yarn::DatabaseError why;
  if (!yarn::ParseDatabase(text, world, why)) {
    error = path + ": " + why.Text();
    return false;
  }
  return true;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` and its
// code point, or 0 when it is not well formed.
size_t Utf8Sequence(std::string_view text, char32_t& cp) {
  // `text` must not be empty; the loop in TerminalSafe sees to that.
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length;
  char32_t least;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (next & 0x3F);
  }
  // `least` refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must
  // reach.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t cp = 0;
    size_t length = Utf8Sequence(text, cp);
    // The second range holds DEL and the C1 controls. U+0085 arrives as C2 85 and is written as
    // \xC2\x85.
    const bool control = cp < 0x20 ? cp != '\n' : cp >= 0x7F && cp <= 0x9F;
    if (length != 0 && !control) {
      out.append(text.substr(0, length));
    } else {
      // Every byte of a control character or a malformed sequence.
      length = std::max<size_t>(length, 1);
      for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
      }
    }
    // A malformed sequence gives up just one byte, so reading resumes at the very next one and the
    // loop always advances.
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace yarnkit
