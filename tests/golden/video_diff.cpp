// For the golden runner: compares two graphics-memory dumps and, when they
// differ, names the first differing scan line and draws both as PNG files.
//   yarn_video_diff EXPECTED.bin ACTUAL.bin OUT_DIR
// Exit status 0 when equal, 1 when they differ, 2 when a file is unusable.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/screenshot.h"

namespace {

bool ReadDump(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes.size() == static_cast<size_t>(yarn::kVideoBytes);
}

// Drawn with the start-up colours (black, palette 1), the same for both, so
// that only the memory differs between the two pictures.
bool WritePicture(const std::vector<uint8_t>& bytes, const std::string& path) {
  yarn::Screen screen;
  screen.SetMode(40);
  std::copy(bytes.begin(), bytes.end(), screen.Video().begin());
  return yarn::WriteScreenshot(screen, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: yarn_video_diff EXPECTED.bin ACTUAL.bin OUT_DIR\n";
    return 2;
  }
  std::vector<uint8_t> expected;
  std::vector<uint8_t> actual;
  if (!ReadDump(argv[1], expected) || !ReadDump(argv[2], actual)) {
    std::cerr << "a graphics-memory dump is missing or not " << yarn::kVideoBytes << " bytes long\n";
    return 2;
  }
  int firstLine = -1;
  for (int y = 0; y < yarn::kScreenHeight && firstLine < 0; ++y) {
    const auto at = static_cast<std::ptrdiff_t>(yarn::ScanLineOffset(y));
    if (!std::equal(expected.begin() + at, expected.begin() + at + yarn::kLineBytes, actual.begin() + at))
      firstLine = y;
  }
  if (firstLine < 0) {
    // Bytes outside the 200 scan lines (the gaps after each half) can differ too.
    if (expected == actual) return 0;
    std::cout << "the graphics memory differs outside the scan lines\n";
  } else {
    std::cout << "the first differing scan line is " << firstLine << " (text row " << firstLine / 8 + 1
              << ")\n";
  }
  const std::string dir = argv[3];
  const bool drawn =
      WritePicture(expected, dir + "/expected.png") && WritePicture(actual, dir + "/actual.png");
  std::cout << (drawn ? "both screens are drawn in " + dir + "/expected.png and actual.png"
                      : "cannot write the pictures into " + dir)
            << '\n';
  return 1;
}
