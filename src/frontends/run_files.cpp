// Resolving and checking the files named on the player's command line.
#include "frontends/run_files.h"

#include <filesystem>
#include <system_error>

#include "frontends/game_choice.h"
#include "platform/file_io.h"
#include "platform/linux_files.h"
#include "util/printable.h"

namespace yarn {
namespace {

// What is wrong with FILE as a --record or --transcript, known before the
// game starts: the walkthrough being played, or anything but a regular file
// (a named pipe would hold the program up, a directory cannot be written).
std::string OutputFileProblem(const std::string& path) {
  if (path.empty()) return {};
  if (IsStandardInput(path)) return "is standard input (the walkthrough being played)";
  std::string problem;
  if (IsReadableKind(path, problem) || problem == "does not exist") return {};
  return problem;
}

std::string Refusal(const char* what, const std::string& given, const std::string& problem) {
  return std::string("cannot write the ") + what + ' ' + PrintableText(given) + ": it " + problem;
}

}  // namespace

RunFiles ResolveRunFiles(const OptionValues& options, std::string& refusal) {
  RunFiles files;
  files.printer = AbsolutePath(options.Text(OptionId::Printer));
  files.videoDump = AbsolutePath(options.Text(OptionId::VideoDump));
  files.screenshot = AbsolutePath(options.Text(OptionId::Screenshot));
  files.keyScript = AbsolutePath(options.Text(OptionId::ScriptKeys));
  files.record = AbsolutePath(options.Text(OptionId::Record));
  files.transcript = AbsolutePath(options.Text(OptionId::Transcript));
  files.newTranscript = AbsolutePath("yarnspin-transcript.txt");
  // The demo's own directory may belong to the system: unless --save-dir says
  // otherwise, its games are saved in the player's data directory.
  files.savesGiven = options.Text(OptionId::SaveDir);
  if (files.savesGiven.empty() && options.Enabled(OptionId::Demo)) files.savesGiven = DemoSaveDirectory();
  files.saveDirectory = AbsolutePath(files.savesGiven);

  // The record and the transcript are only opened (and emptied) once the game
  // has started; what can be known wrong with them is refused now. The two
  // cannot share a file.
  refusal.clear();
  if (const std::string problem = OutputFileProblem(files.record); !problem.empty())
    refusal = Refusal("record", options.Text(OptionId::Record), problem);
  else if (const std::string problem = OutputFileProblem(files.transcript); !problem.empty())
    refusal = Refusal("transcript", options.Text(OptionId::Transcript), problem);
  else if (!files.transcript.empty() &&
           (files.transcript == files.record || SameFile(files.transcript, files.record)))
    refusal = Refusal("transcript", options.Text(OptionId::Transcript), "is the --record file too");
  return files;
}

bool MakeSaveDirectory(const RunFiles& files, std::string& refusal) {
  if (files.saveDirectory.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(files.saveDirectory, error);
  if (!error && std::filesystem::is_directory(files.saveDirectory, error)) return true;
  refusal = "--save-dir: " + PrintableText(files.savesGiven) +
            (error ? ": cannot be made (" + error.message() + ")" : std::string(": is not a directory"));
  return false;
}

}  // namespace yarn
