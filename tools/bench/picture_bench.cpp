// Benchmark helper: decodes one picture COUNT times into the emulated screen,
// so that the instructions of one decode can be told from the start-up.
// `picture_bench FILE.PAK COUNT` decodes a picture file; `picture_bench
// --dense COUNT` a made-up body that fills the picture area with runs of
// eight literal bytes and eight repeated ones, about as busy as fits the
// picture buffer; `--dense-doubled COUNT` the same runs with pixel doubling,
// half as many coded bytes for the same area.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/picture_state.h"
#include "pictures/pictures.h"
#include "platform/screen.h"

namespace {

constexpr int kAreaBytes = 6400;  // one half of the picture area

void PutWord(std::vector<uint8_t>& body, size_t at, int value) {
  body[at] = static_cast<uint8_t>(value & 0xFF);
  body[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

std::vector<uint8_t> DenseBody(bool doubling) {
  std::vector<uint8_t> body(16, 0);
  const int coded = doubling ? kAreaBytes : 2 * kAreaBytes;
  for (int drawn = 0, n = 0; drawn < coded; drawn += 16, ++n) {
    body.push_back(7);  // eight literal bytes
    for (int k = 0; k < 8; ++k) body.push_back(static_cast<uint8_t>(n * 8 + k));
    body.push_back(128 + 7);  // one byte eight times
    body.push_back(static_cast<uint8_t>(n));
  }
  PutWord(body, 0, static_cast<int>(body.size()) + 8);
  body[4] = 1;  // palette
  body[6] = doubling ? 1 : 0;
  PutWord(body, 8, 0);
  PutWord(body, 10, kAreaBytes);
  PutWord(body, 12, 80);
  return body;
}

bool FileBody(const char* path, std::vector<uint8_t>& body) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  constexpr size_t header = yarn::kPictureFileHeaderBytes;
  if (file.size() < header || file[0] != yarn::kPictureFileMark) return false;
  const size_t n = file[header - 2] | (file[header - 1] << 8);
  if (file.size() - header < n) return false;
  const auto start = file.begin() + static_cast<std::ptrdiff_t>(header);
  body.assign(start, start + static_cast<std::ptrdiff_t>(n));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture_bench FILE.PAK|--dense|--dense-doubled COUNT\n");
    return 2;
  }
  std::vector<uint8_t> body;
  if (std::string(argv[1]) == "--dense" || std::string(argv[1]) == "--dense-doubled") {
    body = DenseBody(std::string(argv[1]) == "--dense-doubled");
  } else if (!FileBody(argv[1], body)) {
    std::fprintf(stderr, "picture_bench: cannot read the picture %s\n", argv[1]);
    return 1;
  }
  // Decoded from the picture buffer, whole, as the interpreter does.
  std::vector<uint8_t> buffer(yarn::kPictureBufferBytes, 0);
  if (body.size() > buffer.size()) {
    std::fprintf(stderr, "picture_bench: the picture does not fit the picture buffer\n");
    return 1;
  }
  std::copy(body.begin(), body.end(), buffer.begin());
  yarn::Screen screen;
  screen.SetMode(40);
  const int count = std::atoi(argv[2]);
  for (int i = 0; i < count; ++i) yarn::DecodePicture(buffer, screen);
  unsigned sum = 0;
  for (uint8_t byte : screen.Video()) sum = sum * 31 + byte;
  std::printf("%08x\n", sum);
  return 0;
}
