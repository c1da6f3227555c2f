// File access on Linux with the old system's habits: case-blind names, a fixed
// directory order, DOS-style paths, and saved files that are never left half
// written.
#include "platform/linux_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/file_io.h"

namespace yarn {
namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void UpperCase(std::string& s) {
  for (char& c : s) c = Upper(c);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern.size() != name.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && Upper(pattern[i]) != Upper(name[i])) return false;
  return true;
}

// Directory order: the byte order of the upper-cased names; names that differ
// only in case are ordered by their own bytes, so the choice never depends on
// the order in which the directory lists them.
bool ComesBefore(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (Upper(a[i]) != Upper(b[i]))
      return static_cast<unsigned char>(Upper(a[i])) < static_cast<unsigned char>(Upper(b[i]));
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string path = directory;
  if (path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

// The entry of `directory` (empty for the current one) that `accept` takes and
// that comes first in directory order.
template <typename Accept>
std::optional<std::string> FirstEntry(const std::string& directory, Accept accept) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (best && !ComesBefore(name, *best)) continue;
    if (accept(name)) best = std::string(name);
  }
  closedir(dir);
  return best;
}

struct Resolved {
  std::string path;
  size_t lastStart = 0;  // where the last component begins in `path`
  bool found = false;    // the last component names an existing entry
};

// Follows `path` component by component, taking for each one the entry that
// exists under that exact name, or else the first whose name differs only in
// case. A component that matches nothing is kept as it was typed.
Resolved Resolve(std::string_view path) {
  Resolved r;
  if (!path.empty() && path.front() == '/') r.path = "/";
  bool parentFound = true;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    const std::string parent = r.path;
    r.lastStart = parent.empty() ? 0 : (parent.back() == '/' ? parent.size() : parent.size() + 1);
    std::string exact = Join(parent, part);
    if (!parentFound || part == "." || part == ".." || Exists(exact)) {
      r.found = parentFound && Exists(exact);
      r.path = std::move(exact);
    } else if (auto match = FirstEntry(parent, [&](std::string_view name) { return SameName(name, part); })) {
      r.path = Join(parent, *match);
      r.found = true;
    } else {
      r.path = std::move(exact);
      r.found = false;
    }
    parentFound = r.found;
  }
  return r;
}

}  // namespace

std::string DosPathToLinux(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    path.remove_prefix(2);
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::optional<std::string> LinuxFileSystem::FindFirst(std::string_view pattern) {
  const std::string mapped = DosPathToLinux(pattern);
  const size_t slash = mapped.rfind('/');
  const std::string_view name =
      slash == std::string::npos ? std::string_view(mapped) : std::string_view(mapped).substr(slash + 1);
  std::string directory;
  if (slash != std::string::npos) {
    directory = slash == 0 ? "/" : Resolve(std::string_view(mapped).substr(0, slash)).path;
  }
  problem_.clear();
  // A matching entry that is no file (a directory, a pipe) is passed over,
  // but named in Problem() when nothing else matches.
  std::optional<std::string> passedOver;
  const std::string listed = directory.empty() ? "." : directory;
  if (access(listed.c_str(), R_OK) != 0) {
    problem_ = "the directory " + listed + " cannot be read: " + std::strerror(errno);
    return std::nullopt;
  }
  auto match = FirstEntry(directory, [&](std::string_view entry) {
    if (!MatchesPattern(name, entry)) return false;
    std::string why;
    if (IsReadableKind(Join(directory, entry), why)) return true;
    if (!passedOver) passedOver = Join(directory, entry) + " " + why;
    return false;
  });
  if (match) return Join(directory, *match);
  if (passedOver) problem_ = *passedOver;
  return std::nullopt;
}

bool LinuxFileSystem::ReadFile(std::string_view name, std::string& contents) {
  problem_.clear();
  const Resolved file = Resolve(DosPathToLinux(name));
  std::string why;
  if (!file.found) {
    why = "does not exist";
  } else if (ReadRegularFile(file.path, kLargestGameFile, contents, why)) {
    return true;
  }
  problem_ = file.path + ": " + why;
  return false;
}

bool LinuxFileSystem::WriteFile(std::string_view name, std::string_view contents) {
  problem_.clear();
  Resolved target = Resolve(DosPathToLinux(name));
  if (target.path.empty() || target.path.back() == '/') {
    problem_ = std::string(name) + ": not a file name";
    return false;
  }
  if (!target.found) {
    std::string last = target.path.substr(target.lastStart);
    UpperCase(last);
    target.path.replace(target.lastStart, std::string::npos, last);
  }
  std::string why;
  if (ReplaceFile(target.path, contents, why)) return true;
  problem_ = target.path + ": " + why;
  return false;
}

std::string LinuxFileSystem::FileDate(std::string_view name) {
  const Resolved file = Resolve(DosPathToLinux(name));
  struct stat status {};
  if (!file.found || stat(file.path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  struct tm local {};
  if (localtime_r(&status.st_mtime, &local) == nullptr) return {};
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) return {};
  return text;
}

void LinuxFileSystem::ChangeDirectory(std::string_view path) {
  const std::string mapped = DosPathToLinux(path);
  if (mapped.empty()) return;
  const Resolved directory = Resolve(mapped);
  // A directory that cannot be entered leaves the current one as it was.
  if (chdir(directory.path.c_str()) != 0) return;
}

std::optional<GameLocation> LocateGame(const std::string& game) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path(game);
  if (fs::is_directory(path, error)) return GameLocation{game, {}};
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::string directory = path.parent_path().string();
  if (directory.empty()) directory = ".";
  return GameLocation{directory, path.filename().string()};
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace yarn
