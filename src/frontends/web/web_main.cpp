// yarnspin in a web page: the page puts the game's files in a directory of
// the in-memory file system and starts this main with that directory, the
// length of a delay unit (empty: the usual one) and the answer to the columns
// question (0: ask); it plays the game there as the desktop program does.
#include <sys/stat.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "core/interpreter.h"
#include "frontends/session.h"
#include "frontends/web/web_frontend.h"
#include "platform/linux_files.h"
#include "platform/services.h"
#include "platform/tape.h"
#include "platform/video_layout.h"
#include "play/run.h"

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : "/game";
  const double unitMs = argc > 2 && *argv[2] != '\0' ? std::atof(argv[2]) : yarn::kDefaultDelayUnitMs;
  // The page's ?columns= answers the columns question, as --columns does.
  yarn::RunOptions options;
  const int columns = argc > 3 ? std::atoi(argv[3]) : 0;
  if (columns == yarn::kGraphicsColumns || columns == yarn::kTextColumns || columns == -1)
    options.Columns = static_cast<int16_t>(columns);

  // The runtime starts with a mask that takes every permission from new
  // files; the usual one gives saved games the mode the desktop gives them.
  umask(022);
  yarn::LinuxFileSystem files;
  files.ChangeDirectory(directory);

  yarn::Screen screen;
  yarn::web::PageStreamBuf tapeBuffer;
  std::ostream tapeOut(&tapeBuffer);
  yarn::Tape tape(tapeOut);
  screen.SetTape(&tape);
  yarn::web::PagePresenter presenter(screen);
  yarn::web::PageKeyboard keyboard(screen, presenter, tapeBuffer, tape);
  yarn::web::PageSound sound;
  yarn::web::PageTimer timer(presenter, tapeBuffer, unitMs);
  // The page keeps no record or transcript; the session holds the printer.
  yarn::Session session(screen, keyboard, {directory + "/LPT1.TXT", {}, {}}, yarn::web::ReportProblem);

  yarn::Interpreter interpreter(
      yarn::Platform{screen, session.keyboard(), sound, timer, session.printer(), files}, options);
  session.Attach(interpreter);
  keyboard.Attach(interpreter);
  yarn::web::PagePanel panel(keyboard);
  interpreter.panel = &panel;
  const int status = yarn::Run(interpreter);
  tapeOut.flush();
  presenter.Present(false);
  yarn::web::ReportEnd(status, interpreter.FatalMessage);
  screen.SetTape(nullptr);
  return status;
}
