#pragma once
// A file size limit (ulimit -f) sends SIGXFSZ to a process whose write would
// go past it, and that signal ends the process where it stands: in the middle
// of a save, of the printer echo or of a database being written. Ignored, the
// write fails with EFBIG ("File too large") instead, the error every writer
// already handles: a save fails with its reason and play goes on, a written
// file is left as it was.
#include <csignal>

namespace yarn {

inline void TreatFileSizeLimitAsWriteError() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace yarn
