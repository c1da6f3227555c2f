// yarnspin: plays an adventure. main reads the options, goes to the game's
// directory, builds the platform and the interpreter, runs it, and does the
// end-of-program dumps. The same main is built into yarnspin (plain play) and
// into each program of a front-end with its own libraries (yarnspin-terminal,
// yarnspin-window); yarnspin hands a run over to such a program when its
// front-end is chosen.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "frontends/frontend.h"
#include "frontends/game_choice.h"
#include "frontends/launch.h"
#include "frontends/options.h"
#include "frontends/plain/plain_frontend.h"
#include "frontends/recording_keyboard.h"
#include "frontends/transcript_keyboard.h"
#include "play/run.h"
#include "play/startup.h"
#ifdef YARN_HAVE_TERMINAL
#include "frontends/terminal/terminal_frontend.h"
#endif
#ifdef YARN_HAVE_WINDOW
#include "frontends/window/window_frontend.h"
#endif
#include "core/interpreter.h"
#include "platform/file_io.h"
#include "platform/linux_files.h"
#include "platform/linux_printer.h"
#include "platform/program_path.h"
#include "platform/screenshot.h"
#include "platform/tape.h"
#include "util/printable.h"
#include "world/loader.h"

namespace {

using yarn::FrontEndEntry;

constexpr const char* kVersionText = "yarnspin 0.1";
constexpr int kUsageError = 2;

constexpr FrontEndEntry kFrontEnds[] = {
    {"plain", false, yarn::MakePlainFrontEnd, nullptr},
#ifdef YARN_HAVE_TERMINAL
    {"terminal", true, yarn::MakeTerminalFrontEnd, yarn::TerminalUnusable},
#else
    {"terminal", true, nullptr, nullptr},
#endif
#ifdef YARN_HAVE_WINDOW
    {"window", false, yarn::MakeWindowFrontEnd, nullptr},
#else
    {"window", false, nullptr, nullptr},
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

void WriteVideoDump(const yarn::Screen& screen, const std::string& path) {
  const auto& video = screen.Video();
  std::string problem;
  if (!yarn::ReplaceFile(
          path, std::string_view(reinterpret_cast<const char*>(video.data()), yarn::kVideoBytes), problem))
    std::cerr << "yarnspin: cannot write the video dump " << yarn::PrintableText(path) << ": " << problem
              << '\n';
}

// The front-end asked for (or the default one), or plain with one line saying
// why when the terminal front-end cannot drive this terminal.
const FrontEndEntry& ChooseFrontEnd(const yarn::OptionValues& options) {
  const std::string& name = options.Text(yarn::OptionId::FrontEnd);
  const FrontEndEntry& chosen = name.empty() ? DefaultFrontEnd() : *FindFrontEnd(name);
  // Without a terminal type nothing can be drawn; that much is known before a
  // front-end program is started. A program with the terminal built in asks
  // ncurses about the type too.
  const char* term = std::getenv("TERM");
  std::string why;
  if (chosen.interactive && (term == nullptr || *term == '\0'))
    why = "TERM is not set, so the terminal cannot be driven";
  else if (chosen.interactive && std::string_view(term) == "dumb")
    why = "the terminal type dumb cannot place the cursor";
  else if (chosen.make != nullptr && chosen.unusable != nullptr)
    why = chosen.unusable();
  if (why.empty()) return chosen;
  std::cerr << "yarnspin: " << why << "; playing in the plain front-end\n";
  return *FindFrontEnd("plain");
}

// What is wrong with FILE as a --record or --transcript, known before the
// game starts: the walkthrough being played, or anything but a regular file
// (a named pipe would hold the program up, a directory cannot be written).
std::string OutputFileProblem(const std::string& path) {
  if (path.empty()) return {};
  if (yarn::IsStandardInput(path)) return "is standard input (the walkthrough being played)";
  std::string problem;
  if (yarn::IsReadableKind(path, problem) || problem == "does not exist") return {};
  return problem;
}

// A directory holds a game when a database is there, or the development
// marker (whose start-up asks where the database is).
bool HoldsGame(yarn::FileSystem& files) {
  return files.FindFirst(yarn::DatabasePattern(99)).has_value() ||
         files.FindFirst(yarn::kDevelopmentMarkerFile).has_value();
}

// The game's name as the player knows it: the name of its directory (the
// current one by now).
std::string GameTitle() {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::string() : directory.filename().string();
}

}  // namespace

int main(int argc, char** argv) {
  yarn::ParsedCommandLine parsed = yarn::ParseOptions(argc, argv, kVersionText);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const yarn::OptionValues& options = parsed.values;
  using yarn::OptionId;

  // A front-end program of its own is started before anything else happens,
  // from the starting directory, with the same command line.
  const FrontEndEntry& frontEnd = ChooseFrontEnd(options);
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
  const std::string printerPath = yarn::AbsolutePath(options.Text(OptionId::Printer));
  const std::string videoDumpPath = yarn::AbsolutePath(options.Text(OptionId::VideoDump));
  const std::string screenshotPath = yarn::AbsolutePath(options.Text(OptionId::Screenshot));
  const std::string keyScriptPath = yarn::AbsolutePath(options.Text(OptionId::ScriptKeys));
  // The record is only opened (and emptied) once the game has started; what
  // can be known wrong with it is refused now.
  const std::string recordPath = yarn::AbsolutePath(options.Text(OptionId::Record));
  // The demo's own directory may belong to the system: unless --save-dir says
  // otherwise, its games are saved in the player's data directory.
  std::string saves = options.Text(OptionId::SaveDir);
  if (saves.empty() && options.Enabled(OptionId::Demo)) saves = yarn::DemoSaveDirectory();
  const std::string saveDirectory = yarn::AbsolutePath(saves);
  // The transcript too; the two cannot share a file.
  const std::string transcriptPath = yarn::AbsolutePath(options.Text(OptionId::Transcript));
  const auto refuse = [](const char* what, const std::string& given, const std::string& problem) {
    std::cerr << "yarnspin: cannot write the " << what << ' ' << yarn::PrintableText(given) << ": it "
              << problem << '\n';
    return kUsageError;
  };
  if (const std::string problem = OutputFileProblem(recordPath); !problem.empty())
    return refuse("record", options.Text(OptionId::Record), problem);
  if (const std::string problem = OutputFileProblem(transcriptPath); !problem.empty())
    return refuse("transcript", options.Text(OptionId::Transcript), problem);
  if (!transcriptPath.empty() && (transcriptPath == recordPath || yarn::SameFile(transcriptPath, recordPath)))
    return refuse("transcript", options.Text(OptionId::Transcript), "is the --record file too");

  yarn::LinuxFileSystem files;
  std::string game = parsed.game;
  if (options.Enabled(OptionId::Demo)) {
    if (!game.empty()) {
      std::cerr << "yarnspin: --demo plays the demo adventure; name no GAME with it\n";
      return kUsageError;
    }
    const std::optional<std::string> demo = yarn::FindDemo(files, yarn::ExecutableDirectory());
    if (!demo) {
      std::cerr << "yarnspin: the demo adventure is not installed beside this program\n";
      return kUsageError;
    }
    game = *demo;
  }

  yarn::RunOptions runOptions;
  if (!game.empty()) {
    const auto location = yarn::LocateGame(game);
    std::error_code error;
    if (location) std::filesystem::current_path(location->directory, error);
    if (!location || error) {
      std::string problem;
      if (location)
        problem = "cannot enter the game directory: " + error.message();
      else if (!yarn::IsReadableKind(game, problem) && problem == "does not exist")
        problem = "no such game directory or database file";
      else
        problem += ", not a game directory or database file";
      std::cerr << "yarnspin: " << yarn::PrintableText(game) << ": " << problem << '\n';
      return kUsageError;
    }
    runOptions.DatabaseFile = location->databaseFile;
  }
  if (runOptions.DatabaseFile.empty() && !HoldsGame(files)) {
    std::error_code error;
    const std::string directory = game.empty() ? std::filesystem::current_path(error).string() : game;
    std::cerr << "yarnspin: " << yarn::PrintableText(directory)
              << ": no adventure database (YRNnnX.DAT) in this directory";
    // A database name that is no file (a directory, a pipe) is named.
    files.FindFirst("YRN???.DAT");
    if (!files.Problem().empty()) std::cerr << " (" << yarn::PrintableText(files.Problem()) << ")";
    std::cerr << '\n';
    // Started with no game at all: where to find one.
    if (game.empty()) std::cerr << yarn::NoGameHint(yarn::FindDemo(files, yarn::ExecutableDirectory()));
    return kUsageError;
  }
  if (!saves.empty()) {
    // Relative to where the program started, like every file named here.
    runOptions.SaveDirectory = saveDirectory;
    std::error_code error;
    std::filesystem::create_directories(saveDirectory, error);
    if (error || !std::filesystem::is_directory(saveDirectory, error)) {
      std::cerr << "yarnspin: --save-dir: " << yarn::PrintableText(saves)
                << (error ? ": cannot be made (" + error.message() + ")"
                          : std::string(": is not a directory"))
                << '\n';
      return kUsageError;
    }
  }
  if (options.Given(OptionId::Columns))
    runOptions.Columns = static_cast<int16_t>(options.Number(OptionId::Columns));

  yarn::Screen screen;
  yarn::FrontEndOptions frontEndOptions;
  frontEndOptions.delayUnitMs = options.Number(OptionId::DelayUnit);
  frontEndOptions.monitorAspect = options.Text(OptionId::Aspect) == "4:3";
  frontEndOptions.keyScript = keyScriptPath;
  frontEndOptions.pixelPictures = options.Enabled(OptionId::PixelPictures);
  frontEndOptions.beep = options.Enabled(OptionId::Beep);
  frontEndOptions.beepChosen = options.Given(OptionId::Beep);
  frontEndOptions.status = options.Enabled(OptionId::Status);
  frontEndOptions.scale = static_cast<int>(options.Number(OptionId::Scale));
  frontEndOptions.title = GameTitle();
  const std::unique_ptr<yarn::FrontEnd> ui = frontEnd.make(screen, frontEndOptions);
  if (ui == nullptr) return kUsageError;
  // Warnings during play go out at once, unless they would land on the
  // terminal front-end's screen; then once the terminal is given back.
  std::vector<std::string> heldWarnings;
  const bool holdWarnings = frontEnd.interactive && isatty(STDERR_FILENO);
  auto warn = [&](const std::string& line) {
    if (holdWarnings)
      heldWarnings.push_back(line);
    else
      std::cerr << "yarnspin: " << yarn::PrintableText(line) << '\n';
  };
  yarn::FilePrinter printer(printerPath, warn);
  // The program's notices: where the front-end shows them, else as warnings.
  struct FrontEndNotices : yarn::Notices {
    yarn::FrontEnd& ui;
    decltype(warn)& fallback;
    FrontEndNotices(yarn::FrontEnd& frontEnd, decltype(warn)& w) : ui(frontEnd), fallback(w) {}
    void Notice(std::string_view text) override {
      if (!ui.ShowNotice(text)) fallback(std::string(text));
    }
  } notices(*ui, warn);
  std::optional<yarn::RecordingKeyboard> recorder;
  const yarn::Interpreter* started = nullptr;  // set once the interpreter exists
  // The game has started once a database has been loaded: the loader names
  // the file before reading it, and no line is read between that and the end
  // of the load.
  const auto gameStarted = [&started] { return started != nullptr && !started->DatabaseName.empty(); };
  if (!recordPath.empty()) recorder.emplace(ui->keyboard(), recordPath, gameStarted, warn);
  yarn::Keyboard& recorded = recorder ? static_cast<yarn::Keyboard&>(*recorder) : ui->keyboard();
  std::optional<yarn::TranscriptFile> transcriptFile;
  std::optional<yarn::Tape> transcript;
  std::optional<yarn::TranscriptKeyboard> transcribed;
  if (!transcriptPath.empty()) {
    transcriptFile.emplace(transcriptPath, gameStarted, warn);
    transcript.emplace(transcriptFile->stream(), yarn::TapeKind::Transcript);
    screen.SetTranscript(&*transcript);
    transcribed.emplace(recorded, *transcript, *transcriptFile);
  }
  yarn::Keyboard& keyboard = transcribed ? static_cast<yarn::Keyboard&>(*transcribed) : recorded;
  yarn::Interpreter interpreter(yarn::Platform{screen, keyboard, ui->sound(), ui->timer(), printer, files},
                                runOptions);
  interpreter.notices = &notices;
  interpreter.panel = ui->panel();
  ui->Attach(interpreter);
  started = &interpreter;
  const int status = Run(interpreter);
  if (recorder) recorder->Close();
  screen.SetTranscript(nullptr);
  if (transcript) transcript->Flush();
  if (transcriptFile) transcriptFile->Close();
  printer.Close();
  ui->Close();
  for (const std::string& line : heldWarnings) std::cerr << "yarnspin: " << yarn::PrintableText(line) << '\n';

  if (!videoDumpPath.empty()) WriteVideoDump(screen, videoDumpPath);
  if (!screenshotPath.empty() && !yarn::WriteScreenshot(screen, screenshotPath))
    std::cerr << "yarnspin: cannot write the screenshot " << screenshotPath << '\n';
  if (!interpreter.FatalMessage.empty()) {
    std::cerr << yarn::PrintableText(interpreter.FatalMessage) << '\n';
  } else if (ui->OutputStatus() != 0) {
    // The output failed after the last input: the run's end says so.
    if (!ui->OutputMessage().empty()) std::cerr << ui->OutputMessage() << '\n';
    return status == 0 ? ui->OutputStatus() : status;
  }
  return status;
}
