#pragma once
// Files for the authoring kit: whole files in and out with the player's own
// limits and guarantees, a database file read through the interpreter's own
// loader, and text made safe for the terminal it is listed on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/world.h"

namespace yarnkit {

// Reads a regular file of at most the player's largest file size; false with
// "PATH: what is wrong" in `error` (a named pipe, a device or a directory is
// refused at once).
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error);
// Writes `data` beside `path` and renames it into place, so that a failure
// leaves no partial file and any old file as it was; false with
// "PATH: what is wrong" in `error`.
bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error);
// The same without the reason, for tests and tools that only need to know.
bool ReadWholeFile(const std::string& path, std::string& out);
bool WriteWholeFile(const std::string& path, std::string_view data);
// False with a message when `output` names the input file `input` (so that
// writing it would destroy what is being read).
bool OutputIsNotInput(const std::string& input, const std::string& output, std::string& error);
// A game named as its folder or as its database file: the folder in `folder`
// and the database's file name in `database` (empty for a folder, where the
// interpreter finds it). False when neither names a folder.
bool SplitGamePath(const std::string& game, std::string& folder, std::string& database);
// Reads and parses a database; false with "PATH: message" in `error`.
bool LoadDatabaseFile(const std::string& path, yarn::World& world, std::string& error);

// `text` (UTF-8 with perhaps stray bytes) as it may go to a terminal: line
// feeds and well-formed characters pass, every other control character (C1
// included) and every byte that is not part of a well-formed character is
// written as \xNN.
std::string TerminalSafe(std::string_view text);

}  // namespace yarnkit
