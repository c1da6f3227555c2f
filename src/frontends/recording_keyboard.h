#pragma once
// --record: every line the player types is also written to a file, one a
// line, so that the plain front-end reading that file replays the game. Key
// waits are not written: the plain keyboard takes nothing for them.
//
// The file is opened (and emptied) only once the game has started, so that a
// run that never gets so far (a missing or broken game) leaves an old record
// as it was; the lines typed before that are kept and written first.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "platform/services.h"

namespace yarn {

class RecordingKeyboard : public Keyboard {
 public:
  using Report = std::function<void(const std::string& line)>;
  RecordingKeyboard(Keyboard& keyboard, std::string path, std::function<bool()> started, Report report)
      : keyboard_(keyboard),
        path_(std::move(path)),
        started_(std::move(started)),
        report_(std::move(report)) {}

  bool ReadLine(Screen& screen, std::string& line) override {
    if (!keyboard_.ReadLine(screen, line)) return false;
    (pending_ += line) += '\n';
    if (!failed_ && (out_.is_open() || (started_() && Open()))) {
      // Flushed at once, so that the record survives however the program ends.
      out_ << pending_ << std::flush;
      pending_.clear();
      if (!out_) Fail(std::string("cannot be written: ") + std::strerror(errno));
    }
    return true;
  }
  bool KeyWaiting() override { return keyboard_.KeyWaiting(); }
  bool WaitKey() override { return keyboard_.WaitKey(); }
  void WaitKeyFor(int milliseconds) override { keyboard_.WaitKeyFor(milliseconds); }

  void Close() {
    if (out_.is_open()) out_.close();
  }

 private:
  bool Open() {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) Fail(std::string("cannot be opened: ") + std::strerror(errno));
    return out_.is_open();
  }
  void Fail(const std::string& problem) {
    failed_ = true;
    pending_.clear();
    if (report_) report_("record " + path_ + ": " + problem + "; the rest of the record is lost");
  }

  Keyboard& keyboard_;
  std::string path_;
  std::function<bool()> started_;
  Report report_;
  std::ofstream out_;
  std::string pending_;  // lines typed before the file was opened
  bool failed_ = false;
};

}  // namespace yarn
