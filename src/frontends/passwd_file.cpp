// A file in the form of /etc/passwd, read line by line with fgetpwent_r,
// which skips lines it cannot read as an account; and the account line of a
// program run for it (getent), for the accounts no such file holds.
#include "frontends/passwd_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

extern char** environ;

namespace yarn {
namespace {

// The whole of what the descriptor gives, up to `limit` bytes (the rest is
// read and dropped, so that the writer is never left blocked).
std::string ReadAll(int fd, size_t limit) {
  std::string text;
  char block[4096];
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (text.size() < limit) text.append(block, std::min(static_cast<size_t>(n), limit - text.size()));
  }
  return text;
}

// The home directory in an account line "name:password:uid:gid:gecos:home:shell"
// when it is the account of `user` (for "", of the running user id), else "".
std::string HomeInAccountLine(std::string_view line, const std::string& user) {
  if (const size_t end = line.find('\n'); end != std::string_view::npos) line = line.substr(0, end);
  std::string_view fields[7];
  size_t count = 0;
  for (size_t at = 0; count < 7; ++count) {
    const size_t colon = line.find(':', at);
    fields[count] = line.substr(at, colon == std::string_view::npos ? std::string_view::npos : colon - at);
    if (colon == std::string_view::npos) {
      ++count;
      break;
    }
    at = colon + 1;
  }
  if (count < 6) return {};
  const bool same = user.empty() ? fields[2] == std::to_string(getuid()) : fields[0] == user;
  return same ? std::string(fields[5]) : std::string{};
}

}  // namespace

std::string HomeInPasswdFile(const std::string& path, const std::string& user) {
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) return {};
  const uid_t self = getuid();
  std::vector<char> buffer(4096);
  constexpr size_t kLongestLine = size_t{1} << 20;
  std::string home;
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = fgetpwent_r(file, &entry, buffer.data(), buffer.size(), &found);
    // A line longer than the buffer is read again, from its start, into a
    // larger one.
    if (error == ERANGE && buffer.size() < kLongestLine) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr) break;
    if (user.empty() ? found->pw_uid == self : user == found->pw_name) {
      if (found->pw_dir != nullptr) home = found->pw_dir;
      break;
    }
  }
  std::fclose(file);
  return home;
}

std::string HomeFromAccountProgram(const std::string& program, const std::string& user) {
  // No account name holds a colon or a line end; a key of digits alone would
  // be taken for a user id, which the name check below refuses.
  if (user.find_first_of(":\n") != std::string::npos) return {};
  const std::string key = user.empty() ? std::to_string(getuid()) : user;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The program reads nothing of the game's input and says nothing on its
  // error output; its standard output is the pipe.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string database = "passwd";
  std::string endOfOptions = "--";
  std::string name = program;
  std::string keyArgument = key;
  char* argv[] = {name.data(), database.data(), endOfOptions.data(), keyArgument.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  if (spawned == 0) output = ReadAll(pipeEnds[0], 65536);
  close(pipeEnds[0]);
  if (spawned != 0) return {};
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return HomeInAccountLine(output, user);
}

std::string HomeOfAccount(const std::string& path, const std::string& program, const std::string& user) {
  std::string home = HomeInPasswdFile(path, user);
  if (home.empty()) home = HomeFromAccountProgram(program, user);
  return home;
}

}  // namespace yarn
