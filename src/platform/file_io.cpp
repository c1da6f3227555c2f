// Whole-file reads bounded by a limit and atomic whole-file writes on Linux,
// with the clean-up of temporaries that a killed write left behind.
#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace yarn {
namespace {

// A temporary whose writer holds no lock and that is at least this old is
// one a killed write left. The age covers the moment between creating a
// temporary and locking it.
constexpr time_t kStaleSeconds = 10;

// A temporary's name: a dot, the file's name (or its shortened form), this
// mark and six random characters.
constexpr std::string_view kTemporaryMark = ".yarnspin-";
constexpr size_t kRandomCharacters = 6;
// The longest file name a temporary keeps whole; a longer one is cut and ends
// in a hash of the whole name, so that the temporary's name stays within the
// system's longest name and two long names that begin alike stay apart.
constexpr size_t kLongestKeptName = NAME_MAX - 1 - kTemporaryMark.size() - kRandomCharacters;
constexpr size_t kHashCharacters = 16;

std::string ShortenedName(std::string_view name) {
  if (name.size() <= kLongestKeptName) return std::string(name);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::string shortened(name.substr(0, kLongestKeptName - 1 - kHashCharacters));
  shortened += '~';
  for (int shift = 60; shift >= 0; shift -= 4) shortened += "0123456789abcdef"[(hash >> shift) & 0xF];
  return shortened;
}

std::string SystemProblem(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

std::string KindProblem(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

std::string SizeText(size_t bytes) {
  if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    directory = ".";
    name = path;
  } else {
    directory = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t n = write(fd, contents.data(), contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Removes the temporaries of `path` whose writers are gone: each writer holds
// a lock on its temporary until it is renamed, so one that can be locked and
// is not brand new belongs to a write that was killed.
// The kind is checked (lstat) before anything is opened: opening a device
// can act on it and opening a named pipe can release its writer, so only a
// regular file is opened, and the one opened must be the one checked.
void RemoveStaleTemporaries(const std::string& path) {
  std::string directory, name;
  SplitPath(path, directory, name);
  const std::string prefix = TemporaryPrefix(name);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  const time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName.size() != prefix.size() + kRandomCharacters || !entryName.starts_with(prefix)) continue;
    const std::string full = directory + "/" + std::string(entryName);
    struct stat named, held;
    if (lstat(full.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || now - named.st_mtime < kStaleSeconds)
      continue;
    const int fd = open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(full.c_str());
    close(fd);
  }
  closedir(dir);
}

// Makes a rename in `directory` durable; a failure only loses durability.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool IsReadableKind(const std::string& path, std::string& problem) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    problem = errno == ENOENT ? "does not exist" : SystemProblem("cannot be reached", errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  problem = KindProblem(st.st_mode);
  return false;
}

bool ReadRegularFile(const std::string& path, size_t limit, std::string& contents, std::string& problem) {
  contents.clear();
  // The kind is checked before opening: opening a device can act on it.
  if (!IsReadableKind(path, problem)) return false;
  // Not blocking, so that a pipe put there after the check cannot hold the
  // open up; what was opened is checked again.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    problem = SystemProblem("cannot be opened", errno);
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) problem = "is not a regular file";
  // The reported size is only a hint: some files report 0 and never end.
  if (ok && st.st_size > 0) contents.reserve(std::min(static_cast<size_t>(st.st_size), limit));
  char buffer[16384];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      problem = SystemProblem("cannot be read", errno);
      ok = false;
    } else if (static_cast<size_t>(n) > limit - contents.size()) {
      problem = "is too large (more than " + SizeText(limit) + ")";
      ok = false;
    } else {
      contents.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  if (!ok) contents.clear();
  return ok;
}

std::string TemporaryPrefix(const std::string& path) {
  const size_t start = path.rfind('/') + 1;  // 0 when there is no slash
  return path.substr(0, start) + "." + ShortenedName(std::string_view(path).substr(start)) +
         std::string(kTemporaryMark);
}

bool ReplaceFile(const std::string& path, std::string_view contents, std::string& problem) {
  std::string directory, name;
  SplitPath(path, directory, name);
  if (name.empty()) {
    problem = "is not a file name";
    return false;
  }
  mode_t mode = NewFileMode();
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      problem = KindProblem(st.st_mode);
      return false;
    }
    // The player's write protection holds even for a user the system would
    // let write (the owner of the directory, or root).
    if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) {
      problem = "is read-only";
      return false;
    }
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    problem = SystemProblem("cannot be reached", errno);
    return false;
  }

  RemoveStaleTemporaries(path);
  std::string temporary = TemporaryPrefix(path) + std::string(kRandomCharacters, 'X');
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    problem = SystemProblem("cannot be written", errno);
    return false;
  }
  // Held until the temporary is renamed or removed: it tells a later write
  // that this temporary is in use.
  flock(fd, LOCK_EX);
  int error = 0;
  if (!WriteAll(fd, contents) || fchmod(fd, mode) != 0 || fsync(fd) != 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  close(fd);
  if (error != 0) {
    problem = SystemProblem("cannot be written", error);
    return false;
  }
  SyncDirectory(directory);
  return true;
}

int OpenForAppend(const std::string& path, std::string& problem) {
  // The kind is checked before opening, since opening a device or a pipe can
  // act on it; what was opened is checked again.
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      problem = "is a symbolic link";
      return -1;
    }
    if (!S_ISREG(st.st_mode)) {
      problem = KindProblem(st.st_mode);
      return -1;
    }
  } else if (errno != ENOENT) {
    problem = SystemProblem("cannot be reached", errno);
    return -1;
  }
  const int fd = open(path.c_str(),
                      O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    problem = errno == ELOOP ? "is a symbolic link" : SystemProblem("cannot be opened", errno);
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
    close(fd);
    return -1;
  }
  return fd;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool IsStandardInput(const std::string& path) {
  struct stat input, named;
  return fstat(STDIN_FILENO, &input) == 0 && stat(path.c_str(), &named) == 0 &&
         input.st_dev == named.st_dev && input.st_ino == named.st_ino;
}

}  // namespace yarn
