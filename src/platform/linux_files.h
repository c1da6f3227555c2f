#pragma once
// The file system on Linux, made to behave like the old one: names match
// without regard to case, "directory order" is the byte order of the
// upper-cased names, and paths may be typed with backslashes and a drive
// letter.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace yarn {

class LinuxFileSystem : public FileSystem {
 public:
  // Only regular files match; a matching entry of another kind is named in
  // Problem() when no file matches.
  std::optional<std::string> FindFirst(std::string_view pattern) override;
  // Reads a regular file, at most kLargestGameFile bytes (ReadRegularFile).
  bool ReadFile(std::string_view name, std::string& contents) override;
  // Writes beside the target and renames over it once complete
  // (ReplaceFile). A new file gets the upper-cased name unless one of that
  // name in another case exists.
  bool WriteFile(std::string_view name, std::string_view contents) override;
  void ChangeDirectory(std::string_view path) override;
  std::string FileDate(std::string_view name) override;
  std::string_view Problem() const override { return problem_; }

 private:
  std::string problem_;
};

// A path typed the old way as a Linux path: backslashes become slashes and a
// leading drive letter ("C:") is dropped.
std::string DosPathToLinux(std::string_view path);

// Where the program is pointed at a game: a directory to play in, and when
// the game was given as a database file, that file's name.
struct GameLocation {
  std::string directory;
  std::string databaseFile;
};
// Splits `game` (a directory or a database file); nothing when it is neither.
std::optional<GameLocation> LocateGame(const std::string& game);

// `path` made absolute against the current directory (unchanged if empty).
std::string AbsolutePath(const std::string& path);

}  // namespace yarn
