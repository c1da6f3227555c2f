#include "play/interpreter.h"

#include "play/startup.h"
#include "play/transfer.h"
#include "play/turn_loop.h"
#include "world/loader.h"

namespace yarn {

Interpreter::Interpreter(Platform platform, RunOptions runOptions)
    : options(std::move(runOptions)),
      screen(platform.screen),
      keyboard(platform.keyboard),
      sound(platform.sound),
      timer(platform.timer),
      printer(platform.printer),
      files(platform.files) {
  // Room for the longest texts, so that play does not allocate.
  MessageOut.reserve(1024);
  parser.CommandLine.reserve(1024);
  pictures.PictureName.reserve(16);
  pictures.LoadedPictureName.reserve(16);
}

int Interpreter::Run() {
  try {
    StartUp(*this);
    for (;;) {
      try {
        LoadAdventure(*this);
        BeginPlay(*this);
      } catch (const Transfer& transfer) {
        if (transfer.kind != Transfer::Kind::PlayAgain) throw;
        // Play again: load the database anew with every start-up setting kept.
      }
    }
  } catch (const Transfer& transfer) {
    screen.Finish();
    if (transfer.kind == Transfer::Kind::Fatal) FatalMessage = transfer.message;
    return transfer.status;
  }
}

}  // namespace yarn
