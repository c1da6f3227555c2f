#pragma once
// Draws the picture area of the graphics screen into the terminal with
// libchafa: either as character cells (block symbols, the colours chosen for
// the terminal's colour count) drawn through ncurses, or, where the terminal
// shows pixels and the player asked for it, as a sixel or kitty image.
#include <memory>
#include <string>

#include "frontends/terminal/layout.h"
#include "frontends/terminal/picture_area.h"
#include "frontends/terminal/terminal_colours.h"

namespace yarn {

class Screen;

enum class PixelProtocol { None, Sixel, Kitty };

// What chafa's terminal database says the terminal (from the environment) can
// show in pixels.
PixelProtocol DetectPixelProtocol();

class PictureRenderer {
 public:
  PictureRenderer(ColourDepth depth, bool unicode, PixelProtocol pixels);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  PixelProtocol Pixels() const { return pixels_; }

  // Draws the picture area into the ncurses cells of `area`.
  void DrawCells(const Screen& screen, const CellRect& area);
  // Builds the pixel image of the picture area for `area`, whose cells are
  // `cellWidth` x `cellHeight` pixels, into `sequence` (the image sequence only;
  // the caller places the cursor). False when there is none to show.
  bool BuildPixels(const Screen& screen, const CellRect& area, int cellWidth, int cellHeight,
                   std::string& sequence);

 private:
  struct Chafa;
  void Paint(const Screen& screen);

  ColourDepth depth_;
  PixelProtocol pixels_;
  std::unique_ptr<Chafa> chafa_;
  std::unique_ptr<PictureRgba> rgba_;
};

}  // namespace yarn
