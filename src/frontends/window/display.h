#pragma once
// The desktop window that shows the emulated screen: one streaming texture,
// filled from the screen only when the screen changed, drawn scaled by whole
// numbers with nearest-pixel sampling (see scaling.h), in a resizable window
// that Alt+Enter puts in full screen and back.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/window/scaling.h"

namespace yarn {
class Screen;
}

namespace yarn::window {

class Display {
 public:
  // Opens the window; nullptr with `error` set when there is no display.
  static std::unique_ptr<Display> Open(Aspect aspect, std::string& error);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  uint32_t WindowId() const { return SDL_GetWindowID(window_); }

  // Draws and presents a frame when the screen, the window or the cursor
  // changed since the last one. `cursor`: show the cursor at its cell.
  void Show(const Screen& screen, bool cursor);
  // The window needs drawing again (exposed, resized).
  void Invalidate() { stale_ = true; }
  // The renderer lost the texture's contents: fill it again.
  void Reset() {
    uploaded_ = false;
    stale_ = true;
  }
  void WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
  void Resize(int w, int h) { SDL_SetWindowSize(window_, w, h); }
  void ToggleFullScreen();
  void ToggleAspect();
  // Draws a frame without the cursor and writes what the window shows as a
  // binary PPM file.
  bool Capture(const Screen& screen, const std::string& path);

 private:
  Display(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, Aspect aspect);
  void Upload(const Screen& screen);
  void Draw(const Screen& screen, bool cursor);

  SDL_Window* window_;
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
};

}  // namespace yarn::window
