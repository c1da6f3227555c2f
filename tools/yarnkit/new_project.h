#pragma once
// yarnkit new: a project folder with a game that works from the start: its
// source (message 0, a start room with a picture, a limbo room, the standard
// verbs, a test block), the start picture and the picture list, and a
// Makefile that compiles, checks, tests and plays it.
#include <string>

namespace yarnkit {

// Makes the folder `path` (which must not exist); its last part names the
// game. False with the reason in `error`.
bool NewProject(const std::string& path, std::string& error);

}  // namespace yarnkit
