// yarnspin: plays an adventure. main reads the options, goes to the game's
// directory, builds the platform and the interpreter, runs it, and does the
// end-of-program dumps. The same main is built into yarnspin (plain play) and
// into each program of a front-end with its own libraries (yarnspin-terminal,
// yarnspin-window); yarnspin hands a run over to such a program when its
// front-end is chosen.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "frontends/frontend.h"
#include "frontends/launch.h"
#include "frontends/plain/plain_frontend.h"
#include "frontends/recording_keyboard.h"
#include "play/run.h"
#ifdef YARN_HAVE_TERMINAL
#include "frontends/terminal/terminal_frontend.h"
#endif
#ifdef YARN_HAVE_WINDOW
#include "frontends/window/window_frontend.h"
#endif
#include "core/interpreter.h"
#include "platform/linux_files.h"
#include "platform/linux_printer.h"
#include "platform/screenshot.h"

namespace {

using yarn::FrontEndEntry;

constexpr const char* kVersionText = "yarnspin 0.1";
constexpr int kUsageError = 2;

constexpr FrontEndEntry kFrontEnds[] = {
    {"plain", false, yarn::MakePlainFrontEnd},
#ifdef YARN_HAVE_TERMINAL
    {"terminal", true, yarn::MakeTerminalFrontEnd},
#else
    {"terminal", true, nullptr},
#endif
#ifdef YARN_HAVE_WINDOW
    {"window", false, yarn::MakeWindowFrontEnd},
#else
    {"window", false, nullptr},
#endif
};

const FrontEndEntry* FindFrontEnd(const std::string& name) {
  for (const FrontEndEntry& entry : kFrontEnds)
    if (name == entry.name) return &entry;
  return nullptr;
}

// A front-end not built into this program may be a program of its own.
bool Available(const FrontEndEntry& entry) {
  return entry.make != nullptr || !yarn::FindFrontEndProgram(entry.name).empty();
}

// Interactive play when both ends are terminals and such a front-end is built;
// plain otherwise, so pipes and scripts always get the tape.
const FrontEndEntry& DefaultFrontEnd() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
    for (const FrontEndEntry& entry : kFrontEnds)
      if (entry.interactive && Available(entry)) return entry;
  return *FindFrontEnd("plain");
}

struct CommandLine {
  std::string frontEnd;
  std::string printer = "LPT1.TXT";
  std::string videoDump;
  std::string screenshot;
  double delayUnitMs = 190.0;
  std::string aspect = "square";
  std::string keyScript;
  std::string record;
  bool pixelPictures = false;
  std::string game;
};

void WriteVideoDump(const yarn::Screen& screen, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(screen.Video().data()), yarn::kVideoBytes);
  if (!out) std::cerr << "yarnspin: cannot write the video dump " << path << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine options;
  CLI::App app{"Plays an illustrated text adventure.", "yarnspin"};
  std::vector<std::string> names;
  for (const FrontEndEntry& entry : kFrontEnds) names.emplace_back(entry.name);
  app.add_option("--frontend", options.frontEnd, "How to play (plain when input or output is not a terminal)")
      ->check(CLI::IsMember(names));
  app.add_option("--printer", options.printer, "File the printer echo goes to")->capture_default_str();
  app.add_option("--video-dump", options.videoDump,
                 "At the end, write the 16,384 bytes of graphics memory here");
  app.add_option("--screenshot", options.screenshot, "At the end, write the screen as a PNG here");
  app.add_option("--delay-unit", options.delayUnitMs, "Milliseconds in one delay unit of the game's pauses")
      ->check(CLI::Range(0.0, 60000.0))
      ->capture_default_str();
  app.add_option("--aspect", options.aspect, "Window: square pixels or the 4:3 picture (F12 switches)")
      ->check(CLI::IsMember({"square", "4:3"}))
      ->capture_default_str();
  app.add_option("--record", options.record,
                 "Write every line typed to this file (--frontend=plain replays the game from it)");
  app.add_flag("--pixel-pictures", options.pixelPictures,
               "Terminal: pictures in the terminal's own pixel graphics (sixel or kitty) where it has them");
  // Scripted keys for the window's tests; not for players.
  app.add_option("--script-keys", options.keyScript)->group("");
  app.add_option("GAME", options.game,
                 "A game directory or a database file (default: the current directory)");
  app.set_version_flag("--version", kVersionText);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : kUsageError;
  }

  const FrontEndEntry& frontEnd =
      options.frontEnd.empty() ? DefaultFrontEnd() : *FindFrontEnd(options.frontEnd);
  if (frontEnd.make == nullptr) {
    const std::string program = yarn::FindFrontEndProgram(frontEnd.name);
    if (!program.empty()) {
      yarn::ExecFrontEndProgram(program, argv);
      return kUsageError;
    }
    std::cerr << "yarnspin: the " << frontEnd.name << " front-end is not available in this build\n";
    return kUsageError;
  }

  // Files named on the command line are relative to where the program started,
  // whatever directories the game moves to.
  const std::string printerPath = yarn::AbsolutePath(options.printer);
  const std::string videoDumpPath = yarn::AbsolutePath(options.videoDump);
  const std::string screenshotPath = yarn::AbsolutePath(options.screenshot);
  const std::string keyScriptPath = yarn::AbsolutePath(options.keyScript);
  std::ofstream record;
  if (!options.record.empty()) {
    record.open(options.record, std::ios::trunc);
    if (!record) {
      std::cerr << "yarnspin: cannot write the record " << options.record << '\n';
      return kUsageError;
    }
  }

  yarn::RunOptions runOptions;
  if (!options.game.empty()) {
    const auto location = yarn::LocateGame(options.game);
    std::error_code error;
    if (location) std::filesystem::current_path(location->directory, error);
    if (!location || error) {
      std::cerr << "yarnspin: " << options.game << ": no such game directory or database file\n";
      return kUsageError;
    }
    runOptions.DatabaseFile = location->databaseFile;
  }

  yarn::Screen screen;
  yarn::FrontEndOptions frontEndOptions;
  frontEndOptions.delayUnitMs = options.delayUnitMs;
  frontEndOptions.monitorAspect = options.aspect == "4:3";
  frontEndOptions.keyScript = keyScriptPath;
  frontEndOptions.pixelPictures = options.pixelPictures;
  const std::unique_ptr<yarn::FrontEnd> ui = frontEnd.make(screen, frontEndOptions);
  if (ui == nullptr) return kUsageError;
  std::optional<yarn::RecordingKeyboard> recorder;
  if (record.is_open()) recorder.emplace(ui->keyboard(), record);
  yarn::FilePrinter printer(printerPath);
  yarn::LinuxFileSystem files;
  yarn::Interpreter interpreter(
      yarn::Platform{screen, recorder ? *recorder : ui->keyboard(), ui->sound(), ui->timer(), printer, files},
      runOptions);
  const int status = Run(interpreter);
  ui->Close();

  if (!videoDumpPath.empty()) WriteVideoDump(screen, videoDumpPath);
  if (!screenshotPath.empty() && !yarn::WriteScreenshot(screen, screenshotPath))
    std::cerr << "yarnspin: cannot write the screenshot " << screenshotPath << '\n';
  if (!interpreter.FatalMessage.empty()) std::cerr << interpreter.FatalMessage << '\n';
  return status;
}
