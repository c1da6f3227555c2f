#pragma once
// Screenshots as PNG files of the screen as the player sees it: 320x200 in
// graphics mode (the colour-graphics memory with its colours), 640x200 text
// in 80 columns.
#include <string>

namespace yarn {
class Screen;

// libpng, opened once for the screenshots of a run. The player opens it
// before changing into the game's directory: a library is looked for by name
// along LD_LIBRARY_PATH, where an empty element means the current directory,
// and a game's directory is no place to load code from.
class PngLibrary {
 public:
  PngLibrary();
  ~PngLibrary();
  PngLibrary(const PngLibrary&) = delete;
  PngLibrary& operator=(const PngLibrary&) = delete;

  // Why libpng could not be opened; empty when it was.
  const std::string& Problem() const { return problem_; }
  // Writes the screenshot (beside the file, then renamed into place); false
  // with the reason in `problem`, without the path.
  bool Write(const Screen& screen, const std::string& path, std::string& problem) const;

 private:
  void* library_ = nullptr;
  void* write_ = nullptr;  // png_image_write_to_memory
  std::string problem_;
};

// The same with libpng opened for this one screenshot.
bool WriteScreenshot(const Screen& screen, const std::string& path);

}  // namespace yarn
