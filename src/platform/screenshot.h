#pragma once
// Screenshots as PNG files of the screen as the player sees it: 320x200 in
// graphics mode (the colour-graphics memory with its colours), 640x200 text
// in 80 columns.
#include <string>

namespace yarn {
class Screen;

// Writes the screenshot (coded in memory, written beside the file, then
// renamed into place); false with the reason in `problem`, without the path.
bool WriteScreenshot(const Screen& screen, const std::string& path, std::string& problem);

// The same without the reason.
bool WriteScreenshot(const Screen& screen, const std::string& path);

}  // namespace yarn
