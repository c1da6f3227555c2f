#pragma once
// The desktop window that shows the emulated screen: one streaming texture,
// filled from the screen only when the screen changed, drawn scaled by whole
// numbers with nearest-pixel sampling (see scaling.h), in a resizable window
// that Alt+Enter puts in full screen and back.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/window/scaling.h"

namespace yarn {
class Screen;
class Scrollback;
}  // namespace yarn

namespace yarn::window {

// What the window shows over the screen, or instead of it.
struct Overlay {
  bool cue = false;       // a key wait: a mark in the last cell of row 24
  std::string_view bar;   // a line in inverse colours on row 25 (a question, a notice)
  bool barAtTop = false;  // the bar's lines from row 1 down instead (over the oldest text)
  // Reading back: the scrollback's lines from `top` on rows 1 to 24.
  const Scrollback* scrollback = nullptr;
  size_t top = 0;
  friend bool operator==(const Overlay&, const Overlay&) = default;
};

class Display {
 public:
  // Opens the window, titled after `title` (the game), at `scale` times the
  // graphics screen (0: the largest whole scale that fits most of the
  // display; the text screen gets half the scale, being twice as wide);
  // nullptr with `error` set when there is no display. Until the player sizes
  // the window (or goes full screen), it takes that size for each mode as the
  // game changes between them.
  static std::unique_ptr<Display> Open(Aspect aspect, int scale, const std::string& title,
                                       std::string& error);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  uint32_t WindowId() const { return SDL_GetWindowID(window_); }
  // Puts where the player is before the game's name in the window's title.
  void SetPlace(std::string_view room);
  std::string Title() const { return SDL_GetWindowTitle(window_); }

  // Draws and presents a frame when the screen, the window or the cursor
  // changed since the last one. `cursor`: show the cursor at its cell.
  void Show(const Screen& screen, bool cursor);
  // Sets what is shown over the screen from the next Show on.
  void SetOverlay(const Overlay& overlay) {
    if (overlay == overlay_) return;
    overlay_ = overlay;
    uploaded_ = false;
  }
  const Overlay& GetOverlay() const { return overlay_; }
  // The window needs drawing again (exposed, resized).
  void Invalidate() { stale_ = true; }
  // The renderer lost the texture's contents: fill it again.
  void Reset() {
    uploaded_ = false;
    stale_ = true;
  }
  void WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
  void Resize(int w, int h) {
    autoSize_ = false;
    SDL_SetWindowSize(window_, w, h);
  }
  // The window has been given a new size (by the program or the player).
  void SizeChanged(int w, int h);
  // True while a size the program asked for has not arrived yet.
  bool Settling() const;
  void ToggleFullScreen();
  void ToggleAspect();
  // Draws a frame without the cursor and writes what the window shows as a
  // binary PPM file.
  bool Capture(const Screen& screen, const std::string& path);

 private:
  Display(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, Aspect aspect, int scale, int w,
          int h);
  // Gives the window the size of the screen's mode when the mode changed.
  void FitMode(const Screen& screen);
  void Upload(const Screen& screen);
  void PaintOverlay(const Screen& screen, uint32_t* pixels, int pitch) const;
  void Draw(const Screen& screen, bool cursor);

  SDL_Window* window_;
  std::string caption_;  // the title without the room
  std::string place_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  Aspect aspect_;
  bool uploaded_ = false;
  uint64_t uploadedVersion_ = 0;
  bool stale_ = true;
  bool shownCursor_ = false;
  // The window's size before full screen, to go back to.
  int windowedW_ = 0;
  int windowedH_ = 0;
  std::vector<uint8_t> capture_;
  Overlay overlay_;
  // The window's size follows the mode until the player sizes it.
  int scale_;
  bool autoSize_ = true;
  bool sizedForText_ = true;
  int chosenW_;
  int chosenH_;
  uint64_t settleUntil_ = 0;
};

}  // namespace yarn::window
