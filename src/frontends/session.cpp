// The run's own outputs and the keyboard chain, and the order they close in.
#include "frontends/session.h"

#include <unistd.h>

#include "core/interpreter.h"
#include "platform/file_io.h"
#include "util/printable.h"

namespace yarn {

Session::Session(Screen& screen, Keyboard& device, const Files& files, Warn warn, ShowNotice show)
    : screen_(screen), warn_(std::move(warn)), show_(std::move(show)), printer_(files.printer, warn_) {
  const auto started = [this] { return GameStarted(); };
  keyboard_ = &device;
  if (!files.record.empty()) keyboard_ = &recorder_.emplace(*keyboard_, files.record, started, warn_);
  // The transcript's keyboard is there whenever !SCRIPT can start one.
  newTranscript_ = files.newTranscript;
  if (!files.transcript.empty() || !newTranscript_.empty()) keyboard_ = &transcribed_.emplace(*keyboard_);
  if (!files.transcript.empty()) {
    transcriptFile_.emplace(files.transcript, started, warn_);
    transcript_.emplace(transcriptFile_->stream(), TapeKind::Transcript);
    screen_.SetTranscript(&*transcript_);
    transcribed_->Attach(&*transcript_, &*transcriptFile_);
    transcriptOn_ = true;
  }
}

std::string Session::Switch::TurnOn() {
  Session& s = session;
  if (s.transcriptOn_) return "The transcript is on already.";
  if (!s.transcript_) {
    if (!s.transcribed_ || s.newTranscript_.empty()) return "There is nowhere to write a transcript.";
    // The file of this fixed name was named by no one: whatever lies in its
    // place is not followed or waited on (a link would be written through,
    // a named pipe would hold the game up), only a regular file or none.
    std::string problem;
    const int checked = OpenForAppend(s.newTranscript_, problem);
    if (checked < 0)
      return "Cannot write the transcript " + PrintableText(s.newTranscript_) + ": it " + problem + ".";
    close(checked);
    const auto started = [&s] { return s.GameStarted(); };
    s.transcriptFile_.emplace(s.newTranscript_, started, s.warn_);
    s.transcript_.emplace(s.transcriptFile_->stream(), TapeKind::Transcript);
  }
  // What the screen shows now was seen before: only what follows goes out.
  s.transcript_->AfterRestore(s.screen_);
  s.screen_.SetTranscript(&*s.transcript_);
  s.transcribed_->Attach(&*s.transcript_, &*s.transcriptFile_);
  s.transcriptOn_ = true;
  return "Transcript on: " + s.transcriptFile_->Path();
}

std::string Session::Switch::TurnOff() {
  Session& s = session;
  if (!s.transcriptOn_) return "The transcript is off already.";
  s.screen_.SetTranscript(nullptr);
  s.transcript_->Flush();
  s.transcribed_->Attach(nullptr, nullptr);
  s.transcriptOn_ = false;
  return "Transcript off (!SCRIPT goes on with " + s.transcriptFile_->Path() + ").";
}

Session::~Session() {
  if (recorder_) recorder_->Close();
  screen_.SetTranscript(nullptr);
  if (transcript_) transcript_->Flush();
  if (transcriptFile_) transcriptFile_->Close();
  printer_.Close();
}

bool Session::GameStarted() const {
  return interpreter_ != nullptr && !interpreter_->DatabaseName.empty();
}

void Session::SessionNotices::Notice(std::string_view text) {
  if (!session.show_ || !session.show_(text)) session.warn_(std::string(text));
}

}  // namespace yarn
