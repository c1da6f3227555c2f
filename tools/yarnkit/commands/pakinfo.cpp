// yarnkit pakinfo: a picture file's header, colours and rectangle.
#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "yarnkit/commands/commands.h"
#include "yarnkit/pak.h"

namespace yarnkit {

// Reads the body of the named picture and prints a description of it; the path sits in a shared
// string because the parser fills it after this function has returned.
Run DeclarePakInfo(CLI::App& command) {
  auto picture = std::make_shared<std::string>();
  command.add_option("picture", *picture, "the picture file (.PAK)")->required();
  return [picture] {
    std::vector<uint8_t> body;
    std::string error;
    if (!ReadPictureBody(*picture, body, error)) return Fail(error);
    return Output(*picture + ": picture file\n" + DescribePicture(body));
  };
}

}  // namespace yarnkit
