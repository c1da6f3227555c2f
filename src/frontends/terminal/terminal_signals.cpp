// Signal handling for the terminal front-end: stop requests end the wait in
// progress, crashes restore the terminal before the program dies.
#include "frontends/terminal/terminal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

namespace yarn {
namespace {

// The first three ask to stop; the rest end the program at once.
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kStopSignalCount = 3;

struct SignalState {
  volatile sig_atomic_t installed = 0;
  volatile sig_atomic_t waiting = 0;
  volatile sig_atomic_t stop = 0;
  bool haveModes = false;
  termios modes{};
  std::array<char, 256> restore{};
  size_t restoreLength = 0;
  std::array<struct sigaction, kSignals.size()> previous{};
};

SignalState state;

bool IsStopSignal(int signal) {
  return std::find(kSignals.begin(), kSignals.begin() + kStopSignalCount, signal) !=
         kSignals.begin() + kStopSignalCount;
}

void RestoreTerminalNow() {
  if (state.restoreLength > 0) {
    // Nothing more can be done about a failed write here.
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, state.restore.data(), state.restoreLength);
  }
  if (state.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &state.modes);
}

void OnSignal(int signal) {
  if (IsStopSignal(signal) && state.waiting) {
    state.stop = 1;
    return;
  }
  RestoreTerminalNow();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void InstallTerminalSignals() {
  state.haveModes = tcgetattr(STDIN_FILENO, &state.modes) == 0;
  state.stop = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &state.previous[i]);
  state.installed = 1;
}

void SetTerminalRestoreSequence(std::string_view sequence) {
  const size_t length = std::min(sequence.size(), state.restore.size());
  std::copy_n(sequence.begin(), length, state.restore.begin());
  state.restoreLength = length;
}

void RemoveTerminalSignals() {
  if (!state.installed) return;
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &state.previous[i], nullptr);
  state.installed = 0;
  state.restoreLength = 0;
}

void SetWaitingForPlayer(bool waiting) {
  state.waiting = waiting ? 1 : 0;
}

bool StopRequested() {
  return state.stop != 0;
}

}  // namespace yarn
