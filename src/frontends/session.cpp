// The run's own outputs and the keyboard chain, and the order they close in.
#include "frontends/session.h"

#include "core/interpreter.h"

namespace yarn {

Session::Session(Screen& screen, Keyboard& device, const Files& files, Warn warn, ShowNotice show)
    : screen_(screen), warn_(std::move(warn)), show_(std::move(show)), printer_(files.printer, warn_) {
  const auto started = [this] { return GameStarted(); };
  keyboard_ = &device;
  if (!files.record.empty()) keyboard_ = &recorder_.emplace(*keyboard_, files.record, started, warn_);
  if (!files.transcript.empty()) {
    transcriptFile_.emplace(files.transcript, started, warn_);
    transcript_.emplace(transcriptFile_->stream(), TapeKind::Transcript);
    screen_.SetTranscript(&*transcript_);
    keyboard_ = &transcribed_.emplace(*keyboard_, *transcript_, *transcriptFile_);
  }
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
