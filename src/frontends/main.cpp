// yarnspin: plays an adventure. main is the list of a run's steps: read the
// options, choose the front-end (handing the run to its own program), resolve
// the files named, enter the game's directory, make the front-end, play the
// game in a session, and report the end (with the dumps). The same main is
// built into yarnspin (plain play) and into each program of a front-end with
// its own libraries (yarnspin-terminal, yarnspin-window).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "frontends/frontend.h"
#include "frontends/game_choice.h"
#include "frontends/launch.h"
#include "frontends/options.h"
#include "frontends/plain/plain_frontend.h"
#include "frontends/run_files.h"
#include "frontends/session.h"
#include "play/run.h"
#ifdef YARN_HAVE_TERMINAL
#include "frontends/terminal/terminal_frontend.h"
#endif
#ifdef YARN_HAVE_WINDOW
#include "frontends/window/window_frontend.h"
#endif
#include "core/interpreter.h"
#include "platform/file_io.h"
#include "platform/file_size_limit.h"
#include "platform/linux_files.h"
#include "platform/program_path.h"
#include "platform/screenshot.h"
#include "util/printable.h"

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

// The game's name as the player knows it: the name of its directory (the
// current one by now).
std::string GameTitle() {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::string() : directory.filename().string();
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

// The front-end's options, from the command line and the configuration.
yarn::FrontEndOptions FrontEndOptionsFor(const yarn::OptionValues& options, const yarn::RunFiles& files) {
  using yarn::OptionId;
  yarn::FrontEndOptions frontEnd;
  frontEnd.delayUnitMs = options.Number(OptionId::DelayUnit);
  frontEnd.monitorAspect = options.Text(OptionId::Aspect) == "4:3";
  frontEnd.keyScript = files.keyScript;
  frontEnd.pixelPictures = options.Enabled(OptionId::PixelPictures);
  frontEnd.beep = options.Enabled(OptionId::Beep);
  frontEnd.beepChosen = options.Given(OptionId::Beep);
  frontEnd.status = options.Enabled(OptionId::Status);
  frontEnd.scale = static_cast<int>(options.Number(OptionId::Scale));
  frontEnd.title = GameTitle();
  return frontEnd;
}

// The interpreter's options, from the command line and the configuration.
yarn::RunOptions RunOptionsFor(const yarn::OptionValues& options, const yarn::RunFiles& files,
                               const std::string& databaseFile) {
  yarn::RunOptions run;
  run.DatabaseFile = databaseFile;
  run.SaveDirectory = files.saveDirectory;
  run.ScrollText = options.Enabled(yarn::OptionId::Scroll);
  if (options.Given(yarn::OptionId::Columns))
    run.Columns = static_cast<int16_t>(options.Number(yarn::OptionId::Columns));
  return run;
}

// The run's warnings go out at once, unless they would land on the terminal
// front-end's screen; then once the terminal is given back.
class Warnings {
 public:
  explicit Warnings(bool hold) : hold_(hold) {}
  void Warn(const std::string& line) {
    if (hold_)
      held_.push_back(line);
    else
      Write(line);
  }
  void WriteHeld() {
    for (const std::string& line : held_) Write(line);
    held_.clear();
  }

 private:
  static void Write(const std::string& line) {
    std::cerr << "yarnspin: " << yarn::PrintableText(line) << '\n';
  }
  bool hold_;
  std::vector<std::string> held_;
};

bool WriteVideoDump(const yarn::Screen& screen, const std::string& path) {
  const auto& video = screen.Video();
  std::string problem;
  if (yarn::ReplaceFile(
          path, std::string_view(reinterpret_cast<const char*>(video.data()), yarn::kVideoBytes), problem))
    return true;
  std::cerr << "yarnspin: cannot write the video dump " << yarn::PrintableText(path) << ": "
            << yarn::PrintableText(problem) << '\n';
  return false;
}

bool WriteScreenshotFile(const yarn::Screen& screen, const std::string& path) {
  std::string problem;
  if (yarn::WriteScreenshot(screen, path, problem)) return true;
  std::cerr << "yarnspin: cannot write the screenshot " << yarn::PrintableText(path) << ": "
            << yarn::PrintableText(problem) << '\n';
  return false;
}

// How the interpreter's run ended.
struct RunEnd {
  int status = 0;
  std::string fatalMessage;
};

// Plays the game: the session between the front-end and the interpreter, and
// the run. The interpreter ends before the session that feeds it, and the
// session closes its files before the end's report gives the terminal back.
RunEnd Play(yarn::Screen& screen, yarn::FrontEnd& ui, const yarn::RunFiles& files,
            yarn::FileSystem& fileSystem, const yarn::RunOptions& runOptions, Warnings& warnings) {
  yarn::Session session(
      screen, ui.keyboard(), {files.printer, files.record, files.transcript, files.newTranscript},
      [&warnings](const std::string& line) { warnings.Warn(line); },
      [&ui](std::string_view text) { return ui.ShowNotice(text); });
  yarn::Interpreter interpreter(
      yarn::Platform{screen, session.keyboard(), ui.sound(), ui.timer(), session.printer(), fileSystem},
      runOptions);
  interpreter.notices = &session.notices();
  interpreter.panel = ui.panel();
  interpreter.transcripts = &session.transcripts();
  session.Attach(interpreter);
  ui.Attach(interpreter);
  const int status = Run(interpreter);
  return {status, interpreter.FatalMessage};
}

// The end of the run, once the session has closed: the terminal or window
// given back, the warnings held until then, the dumps, and what ended the
// run. Returns the program's status: the run's own, else 1 when the output or
// a dump could not be written.
int ReportEnd(const RunEnd& end, yarn::FrontEnd& ui, Warnings& warnings, const yarn::Screen& screen,
              const yarn::RunFiles& files) {
  ui.Close();
  warnings.WriteHeld();
  bool dumped = true;
  if (!files.videoDump.empty()) dumped = WriteVideoDump(screen, files.videoDump);
  if (!files.screenshot.empty()) dumped = WriteScreenshotFile(screen, files.screenshot) && dumped;
  int status = end.status;
  if (!end.fatalMessage.empty()) {
    std::cerr << yarn::PrintableText(end.fatalMessage) << '\n';
  } else if (ui.OutputStatus() != 0) {
    // The output failed after the last input: the run's end says so.
    if (!ui.OutputMessage().empty()) std::cerr << ui.OutputMessage() << '\n';
    if (status == 0) status = ui.OutputStatus();
  }
  return status != 0 || dumped ? status : 1;
}

int Refuse(const std::string& refusal) {
  std::cerr << "yarnspin: " << refusal << '\n';
  return kUsageError;
}

// Hands the run to the front-end's program of its own, from the starting
// directory with the same command line; returns only when it cannot.
// `handedOver`: this process was itself started by a hand-over.
int StartFrontEndProgram(const FrontEndEntry& frontEnd, char** argv, bool handedOver) {
  const std::string program = yarn::FindFrontEndProgram(frontEnd.name);
  if (program.empty())
    return Refuse(std::string("the ") + frontEnd.name + " front-end is not available in this build");
  // A link to yarnspin or a copy of it in the front-end's place, found
  // there again by the program it starts, would start itself for ever.
  if (yarn::IsThisProgram(program))
    return Refuse("the " + std::string(frontEnd.name) + " front-end's program " +
                  yarn::PrintableText(program) +
                  " is this program itself, which does not have that front-end (" +
                  "a link or a copy of yarnspin in its place; see " + yarn::kFrontEndDirVariable +
                  " and the installation)");
  // A program in the front-end's place that starts yarnspin again (a script
  // around it) is only found when yarnspin comes back to this point.
  if (handedOver)
    return Refuse("the " + std::string(frontEnd.name) + " front-end's program " +
                  yarn::PrintableText(program) +
                  " started yarnspin again instead of playing (a script or program in its place that runs " +
                  "yarnspin; see " + yarn::kFrontEndDirVariable + " and the installation)");
  yarn::ExecFrontEndProgram(program, argv);
  return kUsageError;
}

// yarnspin --list: the games on the shelf.
int ListShelf(yarn::FileSystem& fileSystem) {
  const std::vector<yarn::ShelfGame> shelf = yarn::FindShelf(fileSystem, yarn::ExecutableDirectory());
  std::cout << (shelf.empty() ? "no games on the shelf; yarnkit install GAME_DIR puts one there\n"
                              : yarn::ShelfListing(shelf));
  return 0;
}

// With no game named, the terminal and the window offer the shelf (in `ui`,
// made for it, which the run then keeps) and `game` becomes the one chosen;
// plain play plays the current directory's game or says why it cannot.
// Returns the program's status when the run ends here.
std::optional<int> OfferShelf(const FrontEndEntry& frontEnd, const yarn::OptionValues& options,
                              const yarn::RunFiles& files, yarn::FileSystem& fileSystem, yarn::Screen& screen,
                              std::unique_ptr<yarn::FrontEnd>& ui, std::string& game) {
  if (!game.empty() || options.Enabled(yarn::OptionId::Demo) || frontEnd.name == std::string_view("plain"))
    return std::nullopt;
  const std::vector<yarn::ShelfGame> shelf = yarn::FindShelf(fileSystem, yarn::ExecutableDirectory());
  if (shelf.empty() || (shelf.size() == 1 && shelf[0].name.ends_with("(this directory)")))
    return std::nullopt;
  yarn::FrontEndOptions shelfOptions = FrontEndOptionsFor(options, files);
  shelfOptions.title.clear();
  ui = frontEnd.make(screen, shelfOptions);
  if (ui == nullptr) return kUsageError;
  const std::optional<std::string> chosen = yarn::AskShelf(screen, ui->keyboard(), shelf);
  if (!chosen) {
    ui->Close();
    return 0;
  }
  game = *chosen;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  yarn::TreatFileSizeLimitAsWriteError();
  const bool handedOver = yarn::TakeHandOverMark();
  yarn::ParsedCommandLine parsed = yarn::ParseOptions(argc, argv, kVersionText);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const yarn::OptionValues& options = parsed.values;
  using yarn::OptionId;
  yarn::LinuxFileSystem fileSystem;
  if (options.Enabled(OptionId::List)) return ListShelf(fileSystem);

  // A front-end program of its own is started before anything else happens.
  const FrontEndEntry& frontEnd = ChooseFrontEnd(options);
  if (frontEnd.make == nullptr) return StartFrontEndProgram(frontEnd, argv, handedOver);

  // Files named on the command line are relative to where the program
  // started, whatever directories the game moves to.
  std::string refusal;
  const yarn::RunFiles files = yarn::ResolveRunFiles(options, refusal);
  if (!refusal.empty()) return Refuse(refusal);

  // With no game named, the terminal and the window offer the shelf.
  yarn::Screen screen;
  std::unique_ptr<yarn::FrontEnd> ui;
  std::string game = parsed.game;
  if (const std::optional<int> status = OfferShelf(frontEnd, options, files, fileSystem, screen, ui, game))
    return *status;
  std::string databaseFile;
  if (!yarn::EnterGame(game, options.Enabled(OptionId::Demo), fileSystem, databaseFile, refusal))
    return Refuse(refusal);
  // An output given the name of one of the game's files would replace it.
  yarn::CheckOutputsAgainstGame(files, options, databaseFile, refusal);
  if (!refusal.empty()) return Refuse(refusal);
  if (!yarn::MakeSaveDirectory(files, refusal)) return Refuse(refusal);
  const yarn::RunOptions runOptions = RunOptionsFor(options, files, databaseFile);

  if (ui == nullptr) ui = frontEnd.make(screen, FrontEndOptionsFor(options, files));
  if (ui == nullptr) return kUsageError;
  Warnings warnings(frontEnd.interactive && isatty(STDERR_FILENO));
  const RunEnd end = Play(screen, *ui, files, fileSystem, runOptions, warnings);
  return ReportEnd(end, *ui, warnings, screen, files);
}
