// Resolving and checking the files named on the player's command line.
#include "frontends/run_files.h"

#include <array>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "frontends/game_choice.h"
#include "platform/file_io.h"
#include "platform/linux_files.h"
#include "util/printable.h"

namespace yarn {
namespace {

// What is wrong with the folder that is to hold the new file `path`.
std::string FolderProblem(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  std::string said;
  if (status.type() == std::filesystem::file_type::not_found)
    said.append("is in a folder that does not exist (").append(PrintableText(folder)).append(")");
  else if (!error && status.type() != std::filesystem::file_type::directory)
    said.append("is in ").append(PrintableText(folder)).append(", which is not a folder");
  return said;
}

// What is wrong with FILE as one of the run's outputs, known before the game
// starts: the walkthrough being played, anything but a regular file (a named
// pipe would hold the program up, a directory cannot be written), or a folder
// that is not there to hold it.
std::string OutputFileProblem(const std::string& path) {
  std::string problem;
  if (path.empty() || IsReadableKind(path, problem)) {
    if (!path.empty() && IsStandardInput(path)) problem = "is standard input (the walkthrough being played)";
  } else if (problem == "does not exist" || problem.starts_with("cannot be reached")) {
    // Said of the folder when that is what is wrong.
    if (std::string folder = FolderProblem(path); !folder.empty() || problem == "does not exist")
      problem = std::move(folder);
  }
  return problem;
}

// The files the run writes, each with its option and what the player calls it.
struct Output {
  OptionId id;
  const char* what;
  const std::string& path;
};
constexpr std::size_t kOutputCount = 5;
std::array<Output, kOutputCount> OutputsOf(const RunFiles& files) {
  return {{{OptionId::Record, "record", files.record},
           {OptionId::Transcript, "transcript", files.transcript},
           {OptionId::VideoDump, "video dump", files.videoDump},
           {OptionId::Screenshot, "screenshot", files.screenshot},
           {OptionId::Printer, "printer echo", files.printer}}};
}

std::string Refusal(const char* what, const std::string& given, const std::string& problem) {
  std::string said = "cannot write the ";
  said.append(what).append(" ").append(PrintableText(given)).append(": it ").append(problem);
  return said;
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
  // has started, and the dumps written at its end; what can be known wrong
  // with them is refused now. No two of them can share a file.
  // The printer's file is opened at its first use and may be a device, so
  // it is not checked here.
  const std::array<Output, kOutputCount> outputs = OutputsOf(files);
  refusal.clear();
  for (std::size_t i = 0; i < outputs.size() && refusal.empty(); ++i) {
    const Output& output = outputs[i];
    if (output.id == OptionId::Printer) continue;
    if (const std::string problem = OutputFileProblem(output.path); !problem.empty()) {
      refusal = Refusal(output.what, options.Text(output.id), problem);
      break;
    }
    for (std::size_t j = 0; j < i; ++j) {
      const Output& earlier = outputs[j];
      if (output.path.empty() || earlier.path.empty()) continue;
      if (output.path == earlier.path || SameFile(output.path, earlier.path)) {
        std::string problem = "is the --";
        problem.append(Option(earlier.id).name).append(" file too");
        refusal = Refusal(output.what, options.Text(output.id), problem);
        break;
      }
    }
  }
  return files;
}

namespace {

// What of the game's own, in the current directory (the game's), the existing
// file `path` is: "the game's database", "one of the game's pictures", or "".
std::string GameFileKind(const std::string& path, const std::string& databaseFile) {
  if (path.empty() || !std::filesystem::is_regular_file(path)) return {};
  if (!databaseFile.empty() && SameFile(path, databaseFile)) return "the game's database";
  const std::filesystem::path named(path);
  if (!SameFile(named.parent_path().string(), ".")) return {};
  std::string name = named.filename().string();
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (name.size() == 10 && name.starts_with("YRN") && name.ends_with(".DAT")) return "the game's database";
  if (name.ends_with(".PAK")) return "one of the game's pictures";
  return {};
}

}  // namespace

void CheckOutputsAgainstGame(const RunFiles& files, const OptionValues& options,
                             const std::string& databaseFile, std::string& refusal) {
  refusal.clear();
  for (const Output& output : OutputsOf(files)) {
    if (const std::string kind = GameFileKind(output.path, databaseFile); !kind.empty()) {
      refusal = Refusal(output.what, options.Text(output.id), "is " + kind);
      return;
    }
  }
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
