#pragma once
// --transcript: the transcript tape is told of every line the player types,
// with the line as it was finally entered, whatever editing went before.
//
// Like the record, the file is opened (and emptied) only once the game has
// started, so that a run that never gets so far (a missing or broken game)
// leaves an old file as it was; what the tape wrote before that is kept and
// written first.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/screen.h"
#include "platform/services.h"
#include "platform/tape.h"

namespace yarn {

// A file buffer that keeps the reason of its first failed write (a write
// fails long before the end, once the buffer fills, and the stream only
// remembers that it failed).
class ReasonKeepingFileBuffer : public std::filebuf {
 public:
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    errno = 0;
    const int_type written = std::filebuf::overflow(c);
    if (traits_type::eq_int_type(written, traits_type::eof())) Keep();
    return written;
  }
  std::streamsize xsputn(const char_type* text, std::streamsize count) override {
    errno = 0;
    const std::streamsize written = std::filebuf::xsputn(text, count);
    if (written < count) Keep();
    return written;
  }
  int sync() override {
    errno = 0;
    const int synced = std::filebuf::sync();
    if (synced != 0) Keep();
    return synced;
  }

 private:
  void Keep() {
    if (error_ == 0) error_ = errno;
  }
  int error_ = 0;
};

class TranscriptFile {
 public:
  using Report = std::function<void(const std::string& line)>;
  TranscriptFile(std::string path, std::function<bool()> started, Report report)
      : path_(std::move(path)), started_(std::move(started)), report_(std::move(report)) {}
  TranscriptFile(const TranscriptFile&) = delete;
  TranscriptFile& operator=(const TranscriptFile&) = delete;

  // What the transcript tape writes to.
  std::ostream& stream() { return stream_; }
  const std::string& Path() const { return path_; }

  // Opens the file once the game has started, with what was written so far.
  void OpenOnceStarted() {
    if (opened_ || !started_()) return;
    opened_ = true;
    if (file_.open(path_, std::ios::out | std::ios::binary | std::ios::trunc) == nullptr) {
      // Nothing more is kept: the stream without a buffer takes no writes.
      const int error = errno;
      stream_.rdbuf(nullptr);
      Fail(std::string("cannot be opened: ") + std::strerror(error));
      return;
    }
    const std::string before = pending_.str();
    pending_.str(std::string());
    stream_.rdbuf(&file_);
    stream_.write(before.data(), static_cast<std::streamsize>(before.size()));
  }

  // At the end of the run: writes what is left, and says so when it could not.
  void Close() {
    if (!opened_ || failed_) return;
    errno = 0;
    const bool closed = stream_.flush() && file_.close() != nullptr;
    const int error = file_.error() != 0 ? file_.error() : errno;
    if (!closed)
      Fail(error != 0 ? std::string("cannot be written: ") + std::strerror(error) : "cannot be written");
  }

 private:
  void Fail(const std::string& problem) {
    failed_ = true;
    if (report_) report_("transcript " + path_ + ": " + problem + "; the transcript is lost");
  }

  std::string path_;
  std::function<bool()> started_;
  Report report_;
  std::stringbuf pending_;  // what the tape wrote before the game started
  ReasonKeepingFileBuffer file_;
  std::ostream stream_{&pending_};
  bool opened_ = false;
  bool failed_ = false;
};

class TranscriptKeyboard : public Keyboard {
 public:
  explicit TranscriptKeyboard(Keyboard& keyboard) : keyboard_(keyboard) {}
  TranscriptKeyboard(Keyboard& keyboard, Tape& transcript, TranscriptFile& file)
      : keyboard_(keyboard), transcript_(&transcript), file_(&file) {}
  // The transcript the typed lines go to; nullptr for none (while it is off).
  void Attach(Tape* transcript, TranscriptFile* file) {
    transcript_ = transcript;
    file_ = file;
  }
  bool ReadLine(Screen& screen, std::string& line) override {
    if (transcript_ == nullptr || file_ == nullptr) return keyboard_.ReadLine(screen, line);
    file_->OpenOnceStarted();
    transcript_->BeginTypedLine(screen);
    const bool read = keyboard_.ReadLine(screen, line);
    transcript_->EndTypedLine(screen, line, read);
    return read;
  }
  bool KeyWaiting() override { return keyboard_.KeyWaiting(); }
  bool WaitKey() override { return keyboard_.WaitKey(); }
  void WaitKeyFor(int milliseconds) override { keyboard_.WaitKeyFor(milliseconds); }
  bool InputEnded() override { return keyboard_.InputEnded(); }

 private:
  Keyboard& keyboard_;
  Tape* transcript_ = nullptr;
  TranscriptFile* file_ = nullptr;
};

}  // namespace yarn
