#pragma once
#include <string>

namespace yarn {
class Screen;
// Writes the screen as the player sees it as a PNG: 320x200 in graphics mode
// (the colour-graphics memory with its colours), 640x200 text in 80 columns.
bool WriteScreenshot(const Screen& screen, const std::string& path);
}  // namespace yarn
