// yarnkit png2pak: a PNG coded as a picture file, in the colours given, of
// the room picture named, or those that fit best.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "yarnkit/commands/commands.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/pak.h"

namespace yarnkit {
namespace {

struct Options {
  std::string image;
  std::string output;
  CodeOptions code;
  std::string rect;
  std::string like;
  std::string kind;  // room, overlay or scene; empty: from the name's first letter
};

bool NameStartsWith(const std::string& name, char letter) {
  return !name.empty() && std::toupper(static_cast<unsigned char>(name[0])) == letter;
}

// A name the interpreter loads: R, B or S, three digits, .PAK.
bool PictureFileName(const std::string& name) {
  if (name.size() != 8 ||
      !(NameStartsWith(name, 'R') || NameStartsWith(name, 'B') || NameStartsWith(name, 'S')))
    return false;
  for (size_t i = 1; i < 4; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  std::string extension = name.substr(4);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".PAK";
}

int PngToPak(Options o) {
  CodeOptions& options = o.code;
  if (!o.rect.empty()) {
    if (std::sscanf(o.rect.c_str(), "%d,%d,%d,%d", &options.x, &options.y, &options.width, &options.height) !=
        4)
      return Fail("--rect takes X,Y,W,H");
    options.rectGiven = true;
  }
  Image image;
  std::string error;
  if (!OutputIsNotInput(o.image, o.output, error)) return Fail(error);
  if (!o.like.empty() && !OutputIsNotInput(o.like, o.output, error)) return Fail(error);
  // --like: the colours of the room picture the overlay goes with.
  if (!o.like.empty()) {
    std::vector<uint8_t> room;
    if (!ReadPictureBody(o.like, room, error)) return Fail(error);
    const BodyInfo info = InfoOfBody(room);
    if (options.palette < 0) options.palette = info.palette & 1;
    if (options.background < 0) options.background = info.background;
  }
  // Room pictures (R) and overlays (B) stand above the text window; scenes
  // (S) fill the screen. The kind comes from the name unless given; a name
  // the interpreter would not load says which kind it was taken for.
  const std::string name = BaseName(o.output);
  std::string kind = o.kind;
  if (kind.empty()) {
    kind = NameStartsWith(name, 'R') ? "room" : NameStartsWith(name, 'B') ? "overlay" : "scene";
    if (!PictureFileName(name))
      std::fprintf(stderr, "%s\n",
                   TerminalSafe("yarnkit: " + o.output + ": coded as a" + (kind == "overlay" ? "n " : " ") +
                                kind + " picture, from the first letter of its name (the interpreter loads " +
                                "R001.PAK, B001.PAK, S001.PAK); --kind room, overlay or scene says otherwise")
                       .c_str());
  }
  const bool overlay = kind == "overlay";
  options.abovePictureWindow = kind == "room" || overlay;
  if (!ReadPng(o.image, image, error)) return Fail(error);
  std::vector<uint8_t> body;
  std::vector<std::string> warnings;
  if (!CodeImage(image, options, body, error, &warnings)) return Fail(o.image + ": " + error);
  // An overlay's settings colour the whole screen. Coded from its rectangle
  // alone, with nothing of the room around it, the best fit is only this
  // image's and may well not be the room's.
  const bool nothingAround =
      !options.rectGiven ||
      (options.x == 0 && options.y == 0 && options.width == image.width && options.height == image.height);
  if (overlay && o.like.empty() && options.background < 0 && nothingAround) {
    const BodyInfo info = InfoOfBody(body);
    warnings.push_back("an overlay sets the whole screen's colours, and background " +
                       std::to_string(info.background) + ", palette " + std::to_string(info.palette & 1) +
                       " fit this image alone: give --like with its room's picture (--like R001.PAK), or "
                       "--palette and --background, to keep the room's colours");
  }
  for (const std::string& w : warnings)
    std::fprintf(stderr, "%s\n", TerminalSafe("yarnkit: " + o.image + ": warning: " + w).c_str());
  const std::vector<uint8_t> pak = PakFile(body);
  if (!WriteWholeFile(o.output, std::string_view(reinterpret_cast<const char*>(pak.data()), pak.size()),
                      error))
    return Fail(error);
  return 0;
}

}  // namespace

Run DeclarePng2Pak(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("image", o->image, "the PNG file")->required();
  command.add_option("-o,--output", o->output, "the picture file to write")->required();
  command.add_option("--palette", o->code.palette, "palette 0 or 1 (default: the one that fits best)")
      ->check(CLI::Range(0, 1));
  command
      .add_option("--background", o->code.background,
                  "background setting: colour 0..15, +16 for bright palette colours (default: best fit)")
      ->check(CLI::Range(0, 255));
  command.add_option("--rect", o->rect,
                     "X,Y,W,H: the part of the image to code, in pixels (default: all of it)");
  command.add_flag("--double", o->code.doubling, "store every second pixel and draw each twice as wide");
  command.add_option("--like", o->like,
                     "take the palette and background of this picture file (the room picture of an overlay)");
  command
      .add_option("--kind", o->kind,
                  "room, overlay (both above the text window) or scene (the whole screen); default: from the "
                  "output name's first letter, R, B or S")
      ->check(CLI::IsMember({"room", "overlay", "scene"}));
  return [o] { return PngToPak(*o); };
}

}  // namespace yarnkit
