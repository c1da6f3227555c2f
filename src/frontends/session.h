#pragma once
// One run's own outputs, between the front-end and the interpreter: the
// printer echo, the program's notices, the --record file and the
// --transcript tape with its file, and the keyboard chain that feeds the last
// two (the front-end's keyboard, then the recorder, then the transcript). The
// session is made before the interpreter and ends after it; its destructor
// closes everything in the one order that keeps it all: the record, then the
// transcript (taken off the screen before it is flushed, so that nothing the
// ending writes on the screen reaches it half way), then the printer.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/recording_keyboard.h"
#include "frontends/transcript_keyboard.h"
#include "platform/linux_printer.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/tape.h"

namespace yarn {

struct Interpreter;

class Session {
 public:
  // How a warning of the run (a lost echo, record or transcript) reaches the
  // player.
  using Warn = std::function<void(const std::string& line)>;
  // Shows a notice beside the game's screen; false when there is no place for
  // it, and the notice becomes a warning.
  using ShowNotice = std::function<bool(std::string_view text)>;
  struct Files {
    std::string printer;     // the printer echo's file
    std::string record;      // "" for no record
    std::string transcript;  // "" for no transcript
    // Where !SCRIPT starts a transcript when none was given ("" for nowhere).
    std::string newTranscript = {};
  };

  Session(Screen& screen, Keyboard& device, const Files& files, Warn warn, ShowNotice show = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The keyboard the interpreter reads: the device's, through the recorder
  // and the transcript when there are any.
  Keyboard& keyboard() { return *keyboard_; }
  Printer& printer() { return printer_; }
  Notices& notices() { return notices_; }
  // The transcript's switch for !SCRIPT.
  TranscriptSwitch& transcripts() { return switch_; }
  // The interpreter of the run: the record and the transcript are opened
  // once it has loaded a database (the loader names the file before reading
  // it, and no line is read between that and the end of the load).
  void Attach(const Interpreter& interpreter) { interpreter_ = &interpreter; }

 private:
  struct Switch : TranscriptSwitch {
    Session& session;
    explicit Switch(Session& s) : session(s) {}
    std::string TurnOn() override;
    std::string TurnOff() override;
    bool On() const override { return session.transcriptOn_; }
  };
  struct SessionNotices : Notices {
    Session& session;
    explicit SessionNotices(Session& s) : session(s) {}
    void Notice(std::string_view text) override;
  };
  bool GameStarted() const;

  Screen& screen_;
  Warn warn_;
  ShowNotice show_;
  const Interpreter* interpreter_ = nullptr;
  FilePrinter printer_;
  SessionNotices notices_{*this};
  std::optional<RecordingKeyboard> recorder_;
  std::optional<TranscriptFile> transcriptFile_;
  std::optional<Tape> transcript_;
  std::optional<TranscriptKeyboard> transcribed_;
  Keyboard* keyboard_ = nullptr;
  std::string newTranscript_;
  bool transcriptOn_ = false;
  Switch switch_{*this};
};

}  // namespace yarn
