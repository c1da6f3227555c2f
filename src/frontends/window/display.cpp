// The SDL window, renderer and texture that show the emulated screen, scaled
// and centred, with full screen and the picture shape switched by keys.
#include "frontends/window/display.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "frontends/notice_lines.h"
#include "frontends/scrollback.h"
#include "frontends/window/frame.h"
#include "frontends/window/icon.h"
#include "platform/screen.h"

namespace yarn::window {
namespace {

// The cursor is the bottom two scan lines of its cell, as on the old adapter.
constexpr int kCursorTop = 6;
constexpr int kCursorLines = 2;
constexpr int kFallbackScale = 3;
// How long a size the program asked for may take to arrive.
constexpr uint64_t kSettleMs = 3000;
constexpr int kCueRow = kLastScrollRow;
constexpr int kBarRow = kScreenRows;
// The key-wait cue: a small triangle pointing down.
constexpr std::array<uint8_t, 8> kCueGlyph = {0x00, 0x00, 0xFE, 0x7C, 0x38, 0x10, 0x00, 0x00};

// The window's size for a mode: a whole multiple of the mode's own unit (the
// graphics screen's 320x200, the text screen's 640x400, whose dots are drawn
// 1x2), so that every dot is the same size and the screen fills the window.
// `scale` is the graphics screen's multiple (the text screen gets half of
// it, at least 1); 0 asks for the largest that fits nine tenths of the
// desktop.
void ModeSize(int scale, bool text, int& w, int& h) {
  const int unitW = text ? kTextWidth : kGraphicsWidth;
  const int unitH = text ? 2 * kScreenHeight : kScreenHeight;
  int multiple = text ? scale / 2 : scale;
  SDL_Rect usable{};
  if (scale <= 0)
    multiple = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0
                   ? std::min(usable.w * 9 / 10 / unitW, usable.h * 9 / 10 / unitH)
                   : (text ? 1 : kFallbackScale);
  multiple = std::max(multiple, 1);
  w = unitW * multiple;
  h = unitH * multiple;
}

}  // namespace

std::unique_ptr<Display> Display::Open(Aspect aspect, int scale, const std::string& title,
                                       std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // With no desktop to show it on, SDL falls back to drivers whose windows
  // nobody can see; a game waiting in one would wait for ever. They are used
  // only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (x11 != nullptr && *x11 != '\0')
      error = std::string("the display DISPLAY=") + x11 + " cannot be opened";
    else if (wayland != nullptr && *wayland != '\0')
      error = std::string("the display WAYLAND_DISPLAY=") + wayland + " cannot be opened";
    else
      error = "no desktop to show it on (DISPLAY or WAYLAND_DISPLAY is not set)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  int w = 0;
  int h = 0;
  // The start-up questions come on the text screen.
  ModeSize(scale, true, w, h);
  const std::string caption = title.empty() ? std::string("Yarnspin") : title + " - Yarnspin";
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, kTextWidth, kScreenHeight)
                                  : nullptr;
  if (texture == nullptr) {
    error = SDL_GetError();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SetWindowIcon(window);
  SDL_SetWindowMinimumSize(window, kGraphicsWidth, kScreenHeight);
  std::unique_ptr<Display> display(new Display(window, renderer, texture, aspect, scale, w, h));
  display->caption_ = caption;
  return display;
}

void Display::SetPlace(std::string_view room) {
  if (room == place_) return;
  place_.assign(room);
  const std::string title = place_.empty() ? caption_ : place_ + " - " + caption_;
  SDL_SetWindowTitle(window_, title.c_str());
}

Display::Display(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, Aspect aspect, int scale,
                 int w, int h)
    : window_(window),
      renderer_(renderer),
      texture_(texture),
      aspect_(aspect),
      scale_(scale),
      chosenW_(w),
      chosenH_(h) {}

void Display::FitMode(const Screen& screen) {
  const bool text = !screen.Graphics();
  if (text == sizedForText_) return;
  sizedForText_ = text;
  if (!autoSize_) return;
  ModeSize(scale_, text, chosenW_, chosenH_);
  settleUntil_ = SDL_GetTicks64() + kSettleMs;
  SDL_SetWindowSize(window_, chosenW_, chosenH_);
  stale_ = true;
}

void Display::SizeChanged(int w, int h) {
  // A size the program did not choose is the player's: it is kept from now on.
  if (w != chosenW_ || h != chosenH_) autoSize_ = false;
}

bool Display::Settling() const {
  if (!autoSize_ || SDL_GetTicks64() >= settleUntil_) return false;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w != chosenW_ || h != chosenH_;
}

Display::~Display() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::Upload(const Screen& screen) {
  if (uploaded_ && uploadedVersion_ == screen.Version()) return;
  const SDL_Rect area{0, 0, FrameWidth(screen.Graphics(), screen.Columns()), kScreenHeight};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) return;
  const int linePixels = pitch / static_cast<int>(sizeof(uint32_t));
  if (overlay_.scrollback == nullptr) PaintFrame(screen, static_cast<uint32_t*>(pixels), linePixels);
  PaintOverlay(screen, static_cast<uint32_t*>(pixels), linePixels);
  SDL_UnlockTexture(texture_);
  uploaded_ = true;
  uploadedVersion_ = screen.Version();
}

void Display::PaintOverlay(const Screen& screen, uint32_t* pixels, int pitch) const {
  const uint32_t ink = CursorColour(screen);
  const uint32_t paper = PaperColour(screen);
  const int columns = screen.Columns();
  if (overlay_.scrollback != nullptr) {
    const auto width = static_cast<size_t>(columns);
    const size_t lines = overlay_.scrollback->Rows(screen, width);
    for (int row = 1; row < kBarRow; ++row) {
      const size_t index = overlay_.top + static_cast<size_t>(row - 1);
      PaintTextRow(index < lines ? overlay_.scrollback->Row(screen, width, index) : std::string_view{}, row,
                   columns, ink, paper, pixels, pitch);
    }
  }
  if (overlay_.cue) {
    // The last cell of row 24 is where the text output never writes while
    // paging; a line being typed may have used it, then row 25 takes the cue.
    const int row = screen.At(kCueRow, columns) == ' ' ? kCueRow : kBarRow;
    PaintCell(kCueGlyph, row, columns, ink, paper, pixels, pitch);
  }
  if (!overlay_.bar.empty()) {
    // Centred lines in inverse colours on the last rows, as many as it needs.
    NoticeLines lines;
    const size_t width = static_cast<size_t>(columns);
    const size_t count = WrapNotice(overlay_.bar, width, lines);
    for (size_t i = 0; i < count; ++i) {
      std::array<char, kTextColumns> line{};
      line.fill(' ');
      std::copy(lines[i].begin(), lines[i].end(),
                line.begin() + static_cast<std::ptrdiff_t>((width - lines[i].size()) / 2));
      const int row = overlay_.barAtTop ? 1 + static_cast<int>(i) : kBarRow - static_cast<int>(count - 1 - i);
      PaintTextRow(std::string_view(line.data(), width), row, columns, paper, ink, pixels, pitch);
    }
  }
}

void Display::Draw(const Screen& screen, bool cursor) {
  Upload(screen);
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const int frameW = FrameWidth(screen.Graphics(), screen.Columns());
  const ViewRect view = FitView(outW, outH, frameW, aspect_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect source{0, 0, frameW, kScreenHeight};
  const SDL_Rect target{view.x, view.y, view.w, view.h};
  SDL_RenderCopy(renderer_, texture_, &source, &target);
  if (cursor && view.w > 0) {
    // The cell's edges land where the texture's own pixels do.
    const auto toX = [&](int x) { return view.x + x * view.w / frameW; };
    const auto toY = [&](int y) { return view.y + y * view.h / kScreenHeight; };
    const int x0 = (screen.Column() - 1) * kCellPixels;
    const int y0 = (screen.Row() - 1) * kCellPixels + kCursorTop;
    const SDL_Rect bar{toX(x0), toY(y0), toX(x0 + kCellPixels) - toX(x0), toY(y0 + kCursorLines) - toY(y0)};
    const uint32_t colour = CursorColour(screen);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                           static_cast<Uint8>(colour), 255);
    SDL_RenderFillRect(renderer_, &bar);
  }
  shownCursor_ = cursor;
  stale_ = false;
}

void Display::Show(const Screen& screen, bool cursor) {
  FitMode(screen);
  if (!stale_ && uploaded_ && uploadedVersion_ == screen.Version() && shownCursor_ == cursor) return;
  Draw(screen, cursor);
  SDL_RenderPresent(renderer_);
}

void Display::ToggleFullScreen() {
  autoSize_ = false;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full) {
    SDL_SetWindowFullscreen(window_, 0);
    // Without a window manager nobody else gives the window its size back.
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_ShowCursor(SDL_ENABLE);
  } else {
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(SDL_DISABLE);
  }
  stale_ = true;
}

void Display::ToggleAspect() {
  aspect_ = aspect_ == Aspect::Square ? Aspect::Monitor : Aspect::Square;
  stale_ = true;
}

bool Display::Capture(const Screen& screen, const std::string& path) {
  Draw(screen, false);
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  capture_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  const bool read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, capture_.data(), w * 3) == 0;
  SDL_RenderPresent(renderer_);
  if (!read) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", w, h);
  const bool written = std::fwrite(capture_.data(), 1, capture_.size(), file) == capture_.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace yarn::window
