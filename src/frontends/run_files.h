#pragma once
// The files a run of the player is told of on its command line: resolved
// against the directory the program started in (the game changes into its own
// directory later), and refused before the game starts when they cannot be
// what they are for.
#include <string>

#include "frontends/options.h"

namespace yarn {

struct RunFiles {
  std::string printer;     // --printer (the printer echo)
  std::string videoDump;   // --video-dump
  std::string screenshot;  // --screenshot
  std::string keyScript;   // --script-keys
  std::string record;      // --record, opened only once the game has started
  std::string transcript;  // --transcript, the same
  // Where !SCRIPT starts a transcript when --transcript gave none: a file in
  // the directory the program started in.
  std::string newTranscript;
  // --save-dir (or the demo's own), as given for messages and absolute;
  // both empty for the game's own directory.
  std::string savesGiven;
  std::string saveDirectory;
};

// The files of `options`, all absolute. `refusal` is set to the line saying
// why one of them cannot be used (empty when all can).
RunFiles ResolveRunFiles(const OptionValues& options, std::string& refusal);

// Once the game's directory is entered: `refusal` says why an output would
// replace one of the game's own files there (its database, `databaseFile`
// when one was named, or a picture), and is empty when none would.
void CheckOutputsAgainstGame(const RunFiles& files, const OptionValues& options,
                             const std::string& databaseFile, std::string& refusal);

// Makes the save directory once the game is found; false with the line
// saying why when it cannot be made.
bool MakeSaveDirectory(const RunFiles& files, std::string& refusal);

}  // namespace yarn
