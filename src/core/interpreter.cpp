// The Interpreter's construction: the platform services it is given and room
// reserved for the longest texts.
#include "core/interpreter.h"

namespace yarn {

Interpreter::Interpreter(Platform platform, RunOptions runOptions)
    : options(std::move(runOptions)),
      screen(platform.screen),
      keyboard(platform.keyboard),
      sound(platform.sound),
      timer(platform.timer),
      printer(platform.printer),
      files(platform.files) {
  // Room for the longest texts, so that play does not allocate.
  MessageOut.reserve(1024);
  parser.CommandLine.reserve(1024);
  pictures.PictureName.reserve(16);
  pictures.LoadedPictureName.reserve(16);
  SavePath.reserve(options.SaveDirectory.size() + 16);
}

const SourceMap& Interpreter::SourceLines() const {
  if (!SourceMapPending) return sourceMap;
  SourceMapPending = false;
  // One written for another build of the database is not used.
  if (!ParseSourceMap(SourceMapText, sourceMap) || !SourceMapFits(sourceMap, DatabaseBytes))
    sourceMap = SourceMap{};
  SourceMapText = std::string();
  DatabaseBytes = std::string();
  return sourceMap;
}

}  // namespace yarn
