// Build-time converter: reads an 8x8 PC Screen Font (version 1, gzip-compressed
// or not) and writes the C++ table of the graphics-mode character set.
//
// Codes 32..126 take the glyph that the font's Unicode table gives for that
// character, so the printable ASCII set is right whatever order the font keeps
// its glyphs in; every other code takes the glyph at its own position.
//
// Usage: psf_to_cpp FONT.psf[.gz] OUTPUT.cpp
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphs = 256;
constexpr int kHeight = 8;

bool ReadAll(const char* path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path, "rb");  // reads plain files as they are
  if (f == nullptr) return false;
  std::array<uint8_t, 4096> chunk{};
  int n = 0;
  while ((n = gzread(f, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
    out.insert(out.end(), chunk.begin(), chunk.begin() + n);
  bool ok = n == 0;
  gzclose(f);
  return ok;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "psf_to_cpp: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: psf_to_cpp FONT.psf[.gz] OUTPUT.cpp");
  std::vector<uint8_t> psf;
  if (!ReadAll(argv[1], psf)) return Fail(std::string("cannot read ") + argv[1]);

  // Version 1 header: magic 0x36 0x04, mode byte, bytes per glyph.
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) return Fail("not a version 1 PSF font");
  const int mode = psf[2];
  const int height = psf[3];
  const int count = (mode & 0x01) ? 512 : 256;
  const bool hasTable = (mode & 0x02) != 0;
  if (height != kHeight) return Fail("the font is not 8 scan lines high");
  const size_t glyphBytes = static_cast<size_t>(count) * kHeight;
  if (psf.size() < 4 + glyphBytes) return Fail("the font file is cut short");
  const uint8_t* glyphs = psf.data() + 4;

  // position of the glyph for each code; 32..126 from the Unicode table
  std::array<int, kGlyphs> source{};
  for (int c = 0; c < kGlyphs; ++c) source[c] = c;
  if (hasTable) {
    std::array<bool, kGlyphs> found{};
    size_t p = 4 + glyphBytes;
    for (int g = 0; g < count && p + 1 < psf.size(); ++g) {
      bool inSequence = false;  // after 0xFFFE come multi-character sequences
      while (p + 1 < psf.size()) {
        const unsigned u = psf[p] | (psf[p + 1] << 8);
        p += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) inSequence = true;
        if (inSequence || u < 32 || u > 126 || found[u]) continue;
        found[u] = true;
        source[u] = g;
      }
    }
  }

  std::ofstream out(argv[2], std::ios::binary);
  out << "// Generated at build time from " << argv[1] << "; do not edit.\n"
      << "#include \"platform/cga_font.h\"\n\nnamespace yarn {\n"
      << "const std::array<std::array<uint8_t, 8>, 256> kCgaFont = {{\n";
  char line[96];
  for (int c = 0; c < kGlyphs; ++c) {
    const uint8_t* g = glyphs + static_cast<size_t>(source[c] % count) * kHeight;
    std::snprintf(line, sizeof line,
                  "    {{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}},\n", g[0], g[1],
                  g[2], g[3], g[4], g[5], g[6], g[7]);
    out << line;
  }
  out << "}};\n}  // namespace yarn\n";
  out.close();
  if (!out) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
