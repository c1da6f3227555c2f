// The top of the program: start-up, then loading and playing the adventure
// until the program ends. Every transfer that never returns (play again, the
// end of the program, a fatal error) is caught here and nowhere else.
#include "play/run.h"

#include "core/interpreter.h"
#include "core/transfer.h"
#include "play/load.h"
#include "play/startup.h"
#include "play/turn_loop.h"

namespace yarn {

int Run(Interpreter& in) {
  try {
    StartUp(in);
    for (;;) {
      try {
        LoadAdventure(in);
        BeginPlay(in);
      } catch (const Transfer& transfer) {
        if (transfer.kind != Transfer::Kind::PlayAgain) throw;
        // Play again: load the database anew with every start-up setting kept.
      }
    }
  } catch (const Transfer& transfer) {
    in.screen.Finish();
    if (transfer.kind == Transfer::Kind::Fatal) in.FatalMessage = transfer.message;
    return transfer.status;
  }
}

}  // namespace yarn
