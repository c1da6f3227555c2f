// yarnkit pak2png: a picture file drawn as a 320x200 PNG, over its room
// picture when one is given.
#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "yarnkit/commands/commands.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/pak.h"

namespace yarnkit {
namespace {

struct Options {
  std::string picture;
  std::string output;
  std::string over;
};

// With `over`, the room picture is drawn first and the picture over it.
int PakToPng(const Options& o) {
  std::string error;
  if (!OutputIsNotInput(o.picture, o.output, error)) return Fail(error);
  if (!o.over.empty() && !OutputIsNotInput(o.over, o.output, error)) return Fail(error);
  std::vector<std::vector<uint8_t>> bodies(o.over.empty() ? 1 : 2);
  if (!o.over.empty() && !ReadPictureBody(o.over, bodies[0], error)) return Fail(error);
  if (!ReadPictureBody(o.picture, bodies.back(), error)) return Fail(error);
  if (!WritePng(o.output, DrawBodies(bodies), error)) return Fail(error);
  return 0;
}

}  // namespace

Run DeclarePak2Png(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("picture", o->picture, "the picture file (.PAK)")->required();
  command.add_option("-o,--output", o->output, "the PNG file to write")->required();
  command.add_option("--over", o->over, "draw this room picture first, to see an overlay on its room");
  return [o] { return PakToPng(*o); };
}

}  // namespace yarnkit
