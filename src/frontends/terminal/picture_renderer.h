#pragma once
// Draws the picture area of the graphics screen into the terminal with
// libchafa: either as character cells (block symbols, the colours chosen for
// the terminal's colour count) drawn through ncurses, or, where the terminal
// shows pixels and the player asked for it, as a sixel or kitty image.
#include <curses.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/terminal/direct_cells.h"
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

  // One character cell of a converted picture: its symbol and ncurses colours.
  struct Cell {
    wchar_t symbol = L' ';
    int fg = -1;
    int bg = -1;
    int pair = -1;  // ncurses' pair of the two colours, once allocated
  };

  // Draws the picture area into the ncurses cells of `area`. With `direct`
  // (ncurses is not about to draw the whole screen afresh), where the
  // terminal allows it the cells are also entered in ncurses' copy of the
  // terminal (curscr) as already shown, and `out` receives the bytes that
  // show them, to be written before ncurses' next update; else `out` is
  // left empty and ncurses sends the cells itself.
  void DrawCells(const Screen& screen, const CellRect& area, bool direct, std::string& out);
  // Gives the ncurses windows back; to be called before the session ends
  // (which frees every window of it).
  void ReleaseWindows();
  // Builds the pixel image of the picture area for `area`, whose cells are
  // `cellWidth` x `cellHeight` pixels, into `sequence` (the image sequence only;
  // the caller places the cursor). False when there is none to show.
  bool BuildPixels(const Screen& screen, const CellRect& area, int cellWidth, int cellHeight,
                   std::string& sequence);

 private:
  struct Chafa;
  void Paint(const Screen& screen);
  // A picture as character cells, kept so that a picture shown again at the
  // same size is not converted again: what it was made from (the picture
  // area's memory and colours) and, per cell, its symbol and colours.
  struct CellsPicture {
    PictureAreaSnapshot source;
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;
    uint64_t used = 0;  // when it was last shown, for replacing the oldest
    // The cells as ncurses takes them, made at the first drawing where the
    // pairs are kept (null while not made): a drawing copies them whole.
    WINDOW* pad = nullptr;
    // The terminal's bytes that draw the cells at a place (from the
    // terminal's row and column bytesTop and bytesLeft) and leave it in its
    // normal state, made at the first direct drawing there (empty while not
    // made).
    std::string bytes;
    int bytesTop = 0;
    int bytesLeft = 0;
  };
  static constexpr size_t kCellsPictures = 16;
  CellsPicture& Convert(const Screen& screen, const CellRect& area);
  void ConvertWithChafa(const Screen& screen, const CellRect& area, CellsPicture& picture);
  bool MakePad(CellsPicture& picture);  // false when ncurses has no room for it
  void MakeBytes(CellsPicture& picture, const CellRect& area);
  // The cells of `picture` at `area` as bytes for the terminal, which they
  // leave in its normal state.
  void AppendDirect(CellsPicture& picture, const CellRect& area, std::string& out);
  // Where the cells have colours and the font has quadrant blocks.
  bool quadrants_ = false;
  std::vector<std::unique_ptr<CellsPicture>> converted_;
  std::vector<cchar_t> row_;  // one row of cells on its way to ncurses
  uint64_t shown_ = 0;

  ColourDepth depth_;
  PixelProtocol pixels_;
  std::unique_ptr<Chafa> chafa_;
  std::unique_ptr<PictureRgba> rgba_;
  DirectCells direct_;
};

}  // namespace yarn
