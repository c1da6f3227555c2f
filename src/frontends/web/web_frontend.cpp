// The web front-end's side in WebAssembly: the keyboard, beep, pauses and
// screen of the core, each a call into the page (Module.yarnPage); the waits
// are asynchronous calls that Asyncify turns into blocking ones.
#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/interpreter.h"
#include "frontends/frontend.h"
#include "frontends/key_help.h"

#include "frontends/window/frame.h"
#include "frontends/window/scaling.h"
#include "util/printable.h"

namespace yarn::web {
namespace {

// What the page answers for a key: a character (0..255), an editing key
// (kEditBase + its EditKey number), undo, help, restore, any other key, or the
// end of input.
constexpr int kEditBase = 256;
constexpr int kUndo = kEditBase + 16;
constexpr int kHelp = kEditBase + 17;
constexpr int kRestore = kEditBase + 18;
constexpr int kEndOfInput = -1;
constexpr int kEscape = 27;  // at a key wait

// A line, a key that continues, or the key that answers a question shown
// on the status line.
enum WaitKind { kWaitLine = 0, kWaitKey = 1, kWaitAnswer = 2 };

// clang-format off
EM_JS(void, page_present, (const uint32_t* pixels, int width, int height, int graphics, int cursorRow,
                           int cursorColumn, uint32_t cursorColour, int cursor), {
  Module.yarnPage.present(HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height), width, !!graphics,
                          cursorRow, cursorColumn, cursorColour, !!cursor);
});
EM_JS(void, page_cursor, (int cursorRow, int cursorColumn, int cursor), {
  Module.yarnPage.cursor(cursorRow, cursorColumn, !!cursor);
});
EM_ASYNC_JS(int, page_next_key, (int kind), {
  return await Module.yarnPage.nextKey(kind);
});
EM_JS(int, page_key_waiting, (), {
  return Module.yarnPage.keyWaiting() ? 1 : 0;
});
EM_ASYNC_JS(void, page_pause, (double ms), {
  await Module.yarnPage.pause(ms);
});
EM_JS(void, page_beep, (), {
  Module.yarnPage.beep();
});
// The tape's bytes go to the page one character per byte (its code unit is
// the byte), as the plain front-end writes them; the page shows them as the
// PC's characters.
EM_JS(void, page_tape, (const char* text, int length), {
  Module.yarnPage.tape(String.fromCharCode.apply(null, HEAPU8.subarray(text, text + length)), length);
});
EM_JS(void, page_unseen_row, (const char* text, int length), {
  Module.yarnPage.unseenRow(String.fromCharCode.apply(null, HEAPU8.subarray(text, text + length)));
});
EM_JS(void, page_files_changed, (int unsaved), {
  Module.yarnPage.filesChanged(!!unsaved);
});
EM_JS(void, page_ended, (int status, const char* message), {
  Module.yarnPage.ended(status, UTF8ToString(message));
});
EM_JS(void, page_problem, (const char* line), {
  Module.yarnPage.problem(UTF8ToString(line));
});
EM_JS(void, page_hint, (const char* text, int length), {
  Module.yarnPage.hint(UTF8ToString(text, length));
});
EM_JS(void, page_place, (const char* text, int length), {
  Module.yarnPage.place(String.fromCharCode.apply(null, HEAPU8.subarray(text, text + length)));
});
// clang-format on

// The tape's cells are the PC's characters; the page gets them byte for byte
// (at most the stream buffer's 1024 at a time).
void SendTape(const char* text, size_t length) {
  if (length > 0) page_tape(text, static_cast<int>(length));
}

}  // namespace

int PageStreamBuf::sync() {
  SendTape(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return 0;
}

PageStreamBuf::int_type PageStreamBuf::overflow(int_type c) {
  sync();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

void PagePresenter::Present(bool cursor) {
  if (screen_.Version() != shownVersion_) {
    shownVersion_ = screen_.Version();
    const int width = window::FrameWidth(screen_.Graphics(), screen_.Columns());
    window::PaintFrame(screen_, pixels_.data(), width);
    page_present(pixels_.data(), width, kScreenHeight, screen_.Graphics() ? 1 : 0, screen_.Row(),
                 screen_.Column(), window::CursorColour(screen_), cursor ? 1 : 0);
  } else {
    page_cursor(screen_.Row(), screen_.Column(), cursor ? 1 : 0);
  }
}

void PageKeyboard::BeforeWait(bool cursor) {
  presenter_.Present(cursor);
  tapeOut_.pubsync();
  // The printer file and saved games are on the page's file system; what
  // the C library still holds goes there before the page looks.
  std::fflush(nullptr);
  page_files_changed(interpreter_ != nullptr && interpreter_->PlayedSinceSave ? 1 : 0);
}

bool PageKeyboard::ReadLine(Screen& screen, std::string& line) {
  // The tape takes the rows above and the prompt now, so that the page's
  // scrollback shows the prompt while the player types. The line is edited
  // on the screen without the tape; the tape and the screen then get the
  // finished line as the plain keyboard echoes it.
  screen.BeginLineInput();
  before_ = screen;  // with its tape
  screen.SetTape(nullptr);
  editor_.Begin(screen);
  for (;;) {
    BeforeWait(true);
    const int key = page_next_key(kWaitLine);
    if (key == kEndOfInput) {
      screen = before_;
      screen.EndLineInput();
      return false;
    }
    if (key == kUndo || key == kHelp || key == kRestore) {
      // Undo, help and restore: their typed forms, entered as if typed.
      editor_.Replace(screen, key == kUndo ? kUndoTyping : key == kHelp ? kHelpTyping : kRestoreTyping);
      editor_.Press(screen, EditKey::Enter);
      break;
    }
    if (key >= kEditBase && key - kEditBase > static_cast<int>(EditKey::Enter)) continue;
    const EditKey edit = key < kEditBase ? EditKey::Character : static_cast<EditKey>(key - kEditBase);
    if (editor_.Press(screen, edit, static_cast<char>(key < kEditBase ? key : 0)) == EditResult::Done) break;
  }
  line = editor_.Line();
  screen = before_;
  screen.Write(line);
  screen.NewLine();
  screen.EndLineInput();
  presenter_.Present(false);
  return true;
}

bool PageKeyboard::KeyWaiting() {
  return page_key_waiting() != 0;
}

bool PageKeyboard::WaitKey() {
  BeforeWait(false);
  // The rows the tape has not written yet are what the player reads before
  // the key; the page tells them to screen readers now.
  // They go as the tape will write them: a control character as "?".
  std::array<char, kTextColumns> shown{};
  for (int row = 1; row <= kScreenRows; ++row) {
    if (tape_.RowWritten(row)) continue;
    const std::string_view text = screen_.RowView(row);
    const size_t end = text.find_last_not_of(' ');
    if (end == std::string_view::npos) continue;
    const size_t length = std::min(end + 1, shown.size());
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), shown.begin(),
                   ShownOnTerminal);
    page_unseen_row(shown.data(), static_cast<int>(length));
  }
  return page_next_key(kWaitKey) != kEndOfInput;
}

bool PageKeyboard::WaitYes() {
  BeforeWait(false);
  for (;;) {
    const int key = page_next_key(kWaitAnswer);
    if (key == kEndOfInput || key == 'y' || key == 'Y') return true;
    if (key == 'n' || key == 'N' || key == kEscape) return false;
  }
}

void PagePanel::Hint(std::string_view text) {
  page_hint(text.data(), static_cast<int>(text.size()));
}

bool PagePanel::Confirm(std::string_view question) {
  Hint(question);
  return keyboard_.WaitYes();
}

void PagePanel::Place(std::string_view room) {
  // The room's name is the game's text: it goes byte for byte, as the tape
  // does, a control character as "?", and the page shows the PC characters.
  place_.assign(room);
  std::transform(place_.begin(), place_.end(), place_.begin(), ShownOnTerminal);
  page_place(place_.data(), static_cast<int>(place_.size()));
}

std::string_view PagePanel::KeyHelp() const {
  return kWebKeyHelp;
}

void PageSound::Beep() {
  page_beep();
}

void PageTimer::Pause(double units) {
  presenter_.Present(false);
  tapeOut_.pubsync();
  page_pause(units * unitMs_);
}

void ReportEnd(int status, const std::string& message) {
  page_ended(status, message.c_str());
}

void ReportProblem(const std::string& line) {
  page_problem(line.c_str());
}

}  // namespace yarn::web
