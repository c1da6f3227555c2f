#pragma once
// Whole files read and written safely, for the player and the authoring kit:
// reads that stop at a limit whatever the file system reports, only regular
// files, and writes that never leave a partial or damaged file behind.
#include <cstddef>
#include <string>
#include <string_view>

namespace yarn {

// Far beyond any database, picture, saved game or source file (a database of
// the largest capacities is well under a megabyte).
inline constexpr size_t kLargestGameFile = size_t{16} << 20;

// True when `path` names (through links) a regular file; otherwise `problem`
// says what it is instead ("is a directory", "does not exist", ...).
bool IsReadableKind(const std::string& path, std::string& problem);

// Reads the regular file `path` whole into `contents`. Nothing is trusted of
// what the file system says: a file reporting any size is read only up to
// `limit` bytes, and a file longer than that is refused. A named pipe, a
// device or a directory is refused without waiting on it. On failure
// `problem` says why, without the path.
bool ReadRegularFile(const std::string& path, size_t limit, std::string& contents, std::string& problem);

// Writes `contents` as the file `path`: into a temporary file beside it,
// which takes the old file's place by rename only once complete, so that a
// failure (a full disk, a killed process) leaves any old file as it was.
// An existing file keeps its permissions; one without write permission, or
// anything but a regular file, is refused. Temporaries left by an earlier
// write to the same path that was killed are removed. On failure `problem`
// says why, without the path.
bool ReplaceFile(const std::string& path, std::string_view contents, std::string& problem);

// The name of the temporaries ReplaceFile uses for `path`, before the six
// random characters: hidden, and longer than any name a game uses. A name
// too long to take the additions within the system's longest name is cut
// and ends in a hash of the whole name.
std::string TemporaryPrefix(const std::string& path);

// Opens `path` for appending, creating it when missing, without waiting and
// without following a link in its last component: anything but a regular
// file (a link, a named pipe, a device, a directory) is refused. Gives the
// descriptor, or -1 with the reason in `problem`.
int OpenForAppend(const std::string& path, std::string& problem);

// True when `a` and `b` name the same existing file (through links).
bool SameFile(const std::string& a, const std::string& b);
// True when `path` names the file that standard input reads.
bool IsStandardInput(const std::string& path);

}  // namespace yarn
