// The terminal's picture renderer: libchafa set up for the terminal's colours
// and pixel protocol, drawing the picture area as cells or as an image.
#include "frontends/terminal/picture_renderer.h"

#include <algorithm>
#include <array>

#include <chafa.h>
#include <curses.h>

#include <cwchar>
#include <utility>
#include <vector>

#include "platform/palette.h"
#include "platform/screen.h"

// POSIX leaves declaring this to the program. It stands outside the namespace so that it names the
// C library's variable.
extern char** environ;

namespace yarn {
namespace {

// The block of each pattern of quadrants set in the foreground colour: bit 0
// the upper left, 1 the upper right, 2 the lower left, 3 the lower right.
constexpr std::array<wchar_t, 16> kQuadrantBlocks = {
    L' ',      L'\u2598', L'\u259D', L'\u2580', L'\u2596', L'\u258C', L'\u259E', L'\u259B',
    L'\u2597', L'\u259A', L'\u2590', L'\u259C', L'\u2584', L'\u2599', L'\u259F', L'\u2588'};

int Distance(const Rgb& a, const Rgb& b) {
  const int r = a.r - b.r;
  const int g = a.g - b.g;
  const int bl = a.b - b.b;
  return r * r + g * g + bl * bl;
}

// The picture area as cells of quadrant blocks: each quarter of a cell takes
// the colour most of its pixels have, and each cell shows the two colours
// its quarters have most, the others going to the nearer of the two. Four
// flat colours need no more than that, and it costs a pixel read each.
void ConvertToQuadrants(const Screen& screen, const CellRect& area, ColourDepth depth,
                        std::vector<PictureRenderer::Cell>& cells) {
  std::array<Rgb, 4> rgb;
  std::array<int, 4> number;
  for (int value = 0; value < 4; ++value) {
    rgb[static_cast<size_t>(value)] = ColourOf(screen, value);
    number[static_cast<size_t>(value)] =
        BackgroundOf(depth, ColourNumberOf(screen.Background(), screen.Palette(), value));
  }
  const int columns = 2 * area.width;
  const int rows = 2 * area.height;
  // The pixel value most of the quarter's pixels have.
  auto quarter = [&](int qx, int qy) {
    const int left = qx * kPictureWidth / columns;
    const int right = std::max(left + 1, (qx + 1) * kPictureWidth / columns);
    const int top = qy * kPictureHeight / rows;
    const int bottom = std::max(top + 1, (qy + 1) * kPictureHeight / rows);
    std::array<int, 4> counts{};
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) ++counts[static_cast<size_t>(screen.Pixel(x, y))];
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  };
  size_t i = 0;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x, ++i) {
      const std::array<int, 4> values = {quarter(2 * x, 2 * y), quarter(2 * x + 1, 2 * y),
                                         quarter(2 * x, 2 * y + 1), quarter(2 * x + 1, 2 * y + 1)};
      std::array<int, 4> counts{};
      for (int v : values) ++counts[static_cast<size_t>(v)];
      // The background is the commonest colour, the foreground the next.
      int back = 0;
      for (int v = 1; v < 4; ++v)
        if (counts[static_cast<size_t>(v)] > counts[static_cast<size_t>(back)]) back = v;
      int fore = -1;
      for (int v = 0; v < 4; ++v)
        if (v != back && counts[static_cast<size_t>(v)] > 0 &&
            (fore < 0 || counts[static_cast<size_t>(v)] > counts[static_cast<size_t>(fore)]))
          fore = v;
      int pattern = 0;
      for (size_t q = 0; q < 4; ++q) {
        const int v = values[q];
        const bool front =
            v == fore || (v != back && fore >= 0 &&
                          Distance(rgb[static_cast<size_t>(v)], rgb[static_cast<size_t>(fore)]) <
                              Distance(rgb[static_cast<size_t>(v)], rgb[static_cast<size_t>(back)]));
        if (front) pattern |= 1 << q;
      }
      PictureRenderer::Cell& cell = cells[i];
      int bg = number[static_cast<size_t>(back)];
      int fg = fore >= 0 ? number[static_cast<size_t>(fore)] : bg;
      // A cell whose colours are the cell before's (the row before's last
      // for a row's first), in either order, is drawn in that cell's order
      // (the inverse pattern with the colours swapped shows the same), and a
      // cell of one colour takes the one before's colours where it has that
      // one: a run of such cells costs the terminal one change of colours.
      if (i > 0) {
        const PictureRenderer::Cell& before = cells[i - 1];
        if (fg == bg) {
          if (fg == before.bg) {
            pattern = 0;
            fg = before.fg;
          } else if (fg == before.fg) {
            pattern = 15;
            bg = before.bg;
          }
        } else if (fg == before.bg && bg == before.fg) {
          pattern ^= 15;
          std::swap(fg, bg);
        }
      }
      cell.symbol = kQuadrantBlocks[static_cast<size_t>(pattern)];
      cell.fg = fg;
      cell.bg = bg;
      cell.pair = -1;
    }
  }
}

ChafaCanvasMode CanvasModeOf(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Direct:
      return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::Indexed256:
      // This mode leaves out the first 16 of the 256 colours, which terminals let their users
      // redefine.
      return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourDepth::Sixteen:
      return CHAFA_CANVAS_MODE_INDEXED_16;
    case ColourDepth::Eight:
      return CHAFA_CANVAS_MODE_INDEXED_8;
    case ColourDepth::None:
      break;
  }
  return CHAFA_CANVAS_MODE_FGBG;
}

// The caller owns the returned reference: DetectPixelProtocol drops it at once, while the renderer
// keeps its own until Chafa is destroyed.
ChafaTermInfo* DetectTermInfo() {
  return chafa_term_db_detect(chafa_term_db_get_default(), environ);
}

}  // namespace

PixelProtocol DetectPixelProtocol() {
  ChafaTermInfo* info = DetectTermInfo();
  PixelProtocol protocol = PixelProtocol::None;
  // Kitty is asked about first, so a terminal that offers both protocols gets kitty images.
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    protocol = PixelProtocol::Kitty;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    protocol = PixelProtocol::Sixel;
  chafa_term_info_unref(info);
  return protocol;
}

// The chafa objects, made again only when the image's size changes.
struct PictureRenderer::Chafa {
  // Members are null until they are first needed, so each is tested before its reference is
  // dropped.
  ~Chafa() {
    if (cells != nullptr) chafa_canvas_unref(cells);
    if (pixels != nullptr) chafa_canvas_unref(pixels);
    if (symbols != nullptr) chafa_symbol_map_unref(symbols);
    if (termInfo != nullptr) chafa_term_info_unref(termInfo);
  }
  ChafaSymbolMap* symbols = nullptr;
  // Set only when a pixel protocol was chosen; BuildPixels refuses to work without it.
  ChafaTermInfo* termInfo = nullptr;
  ChafaCanvas* cells = nullptr;
  // The size the canvas was made for. DrawCells compares it with the wanted area to decide whether
  // the canvas can be used again.
  int cellsWidth = 0;
  int cellsHeight = 0;
  ChafaCanvas* pixels = nullptr;
  int pixelsWidth = 0;
  int pixelsHeight = 0;
  // The cell size in pixels belongs to the pixel canvas's key too, since a font change can alter
  // it while the columns and rows stay the same.
  int pixelsCellWidth = 0;
  int pixelsCellHeight = 0;
  std::vector<uint8_t> scaled;  // the picture at the image's pixel size
};

PictureRenderer::PictureRenderer(ColourDepth depth, bool unicode, PixelProtocol pixels)
    : depth_(depth),
      pixels_(pixels),
      chafa_(std::make_unique<Chafa>()),
      rgba_(std::make_unique<PictureRgba>()) {
  chafa_->symbols = chafa_symbol_map_new();
  if (unicode) {
    // Block elements fit the adapter's square-cut pixels and are in every
    // terminal font; wide and ambiguous-width characters would break the grid.
    chafa_symbol_map_add_by_tags(
        chafa_->symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    chafa_symbol_map_remove_by_tags(
        chafa_->symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_AMBIGUOUS));
  } else {
    chafa_symbol_map_add_by_tags(
        chafa_->symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE));
  }
  if (pixels_ != PixelProtocol::None) chafa_->termInfo = DetectTermInfo();
  quadrants_ = unicode && (depth == ColourDepth::Sixteen || depth == ColourDepth::Indexed256 ||
                           depth == ColourDepth::Direct);
}

// Defined here, where Chafa is a complete type, because the unique_ptr needs that to delete it.
PictureRenderer::~PictureRenderer() = default;

void PictureRenderer::Paint(const Screen& screen) {
  PictureAreaPixels(screen, *rgba_);
}

PictureRenderer::CellsPicture& PictureRenderer::Convert(const Screen& screen, const CellRect& area) {
  // A picture converted before at this size is taken as it was.
  PictureAreaSnapshot source;
  source.Update(screen);
  for (const std::unique_ptr<CellsPicture>& kept : converted_) {
    if (kept->width == area.width && kept->height == area.height &&
        kept->source.background == source.background && kept->source.palette == source.palette &&
        kept->source.bytes == source.bytes) {
      kept->used = ++shown_;
      return *kept;
    }
  }
  // Kept in place of the picture shown longest ago once there are enough.
  std::unique_ptr<CellsPicture>* slot = nullptr;
  if (converted_.size() < kCellsPictures) {
    slot = &converted_.emplace_back(std::make_unique<CellsPicture>());
  } else {
    slot = &*std::min_element(converted_.begin(), converted_.end(),
                              [](const auto& a, const auto& b) { return a->used < b->used; });
  }
  CellsPicture& picture = **slot;
  picture.source = source;
  picture.width = area.width;
  picture.height = area.height;
  picture.used = ++shown_;
  if (picture.pad != nullptr) delwin(picture.pad);
  picture.pad = nullptr;
  picture.bytes.clear();
  picture.cells.resize(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  if (quadrants_) {
    ConvertToQuadrants(screen, area, depth_, picture.cells);
  } else {
    ConvertWithChafa(screen, area, picture);
  }
  return picture;
}

void PictureRenderer::ConvertWithChafa(const Screen& screen, const CellRect& area, CellsPicture& picture) {
  Chafa& c = *chafa_;
  if (c.cells == nullptr || c.cellsWidth != area.width || c.cellsHeight != area.height) {
    if (c.cells != nullptr) chafa_canvas_unref(c.cells);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    const ChafaCanvasMode mode = CanvasModeOf(depth_);
    chafa_canvas_config_set_canvas_mode(config, mode);
    chafa_canvas_config_set_symbol_map(config, c.symbols);
    chafa_canvas_config_set_geometry(config, area.width, area.height);
    // The picture has four flat colours: no perceptual colour space, no
    // preprocessing and a light search; dithering only when there are no
    // colours at all.
    chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 0.2f);
    if (mode == CHAFA_CANVAS_MODE_FGBG)
      chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_ORDERED);
    c.cells = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    c.cellsWidth = area.width;
    c.cellsHeight = area.height;
  }
  Paint(screen);
  chafa_canvas_draw_all_pixels(c.cells, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_->data(), kPictureWidth,
                               kPictureHeight, kPictureWidth * 4);
  size_t i = 0;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x, ++i) {
      Cell& cell = picture.cells[i];
      cell.symbol = static_cast<wchar_t>(chafa_canvas_get_char_at(c.cells, x, y));
      cell.fg = -1;
      cell.bg = -1;
      cell.pair = -1;
      if (depth_ == ColourDepth::Direct)
        chafa_canvas_get_colors_at(c.cells, x, y, &cell.fg, &cell.bg);
      else if (depth_ != ColourDepth::None)
        chafa_canvas_get_raw_colors_at(c.cells, x, y, &cell.fg, &cell.bg);
    }
  }
}

void PictureRenderer::DrawCells(const Screen& screen, const CellRect& area, bool direct, std::string& out) {
  out.clear();
  if (area.width <= 0 || area.height <= 0) return;
  CellsPicture& picture = Convert(screen, area);
  // A pair found once is kept with the cell while ncurses has room for every
  // pair of colours; with fewer pairs it may give one away again, and the
  // cells are made again at each drawing.
  const bool keepPairs = COLOR_PAIRS > 256 + 64;
  const int bottom = area.top + area.height - 1;
  const int right = area.left + area.width - 1;
  const bool fits = area.top >= 0 && area.left >= 0 && bottom < LINES && right < COLS;
  if (!keepPairs || !fits || (picture.pad == nullptr && !MakePad(picture))) {
    const size_t width = static_cast<size_t>(area.width);
    row_.resize(width);
    size_t i = 0;
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x, ++i) {
        Cell& cell = picture.cells[i];
        int pair = depth_ == ColourDepth::None ? 0 : alloc_pair(cell.fg, cell.bg);
        if (pair < 0) pair = 0;
        cell.pair = pair;
        const wchar_t text[2] = {cell.symbol, L'\0'};
        setcchar(&row_[static_cast<size_t>(x)], text, A_NORMAL, 0, &pair);
      }
      mvadd_wchnstr(area.top + y, area.left, row_.data(), area.width);
    }
    return;
  }
  if (copywin(picture.pad, stdscr, 0, 0, area.top, area.left, bottom, right, FALSE) != OK) return;
  // Only the quadrant cells are sure to be one terminal column each, in
  // colours of their own; the picture must not reach the terminal's last
  // cell, where writing may scroll it.
  if (!direct || !quadrants_ || !direct_.Usable() || (bottom == LINES - 1 && right == COLS - 1)) return;
  // Where the last update left the cursor (ncurses keeps it in curscr),
  // which is where ncurses takes it to be.
  int cursorRow = -1;
  int cursorColumn = -1;
  getyx(curscr, cursorRow, cursorColumn);
  if (cursorRow < 0 || cursorColumn < 0) return;
  if (copywin(picture.pad, curscr, 0, 0, area.top, area.left, bottom, right, FALSE) != OK) return;
  AppendDirect(picture, area, out);
  direct_.AppendMove(out, cursorRow, cursorColumn);
}

bool PictureRenderer::MakePad(CellsPicture& picture) {
  picture.pad = newpad(picture.height, picture.width);
  if (picture.pad == nullptr) return false;
  const size_t width = static_cast<size_t>(picture.width);
  row_.resize(width);
  size_t i = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x, ++i) {
      Cell& cell = picture.cells[i];
      if (cell.pair < 0) {
        cell.pair = depth_ == ColourDepth::None ? 0 : alloc_pair(cell.fg, cell.bg);
        if (cell.pair < 0) cell.pair = 0;
      }
      const wchar_t text[2] = {cell.symbol, L'\0'};
      setcchar(&row_[static_cast<size_t>(x)], text, A_NORMAL, 0, &cell.pair);
    }
    mvwadd_wchnstr(picture.pad, y, 0, row_.data(), picture.width);
  }
  return true;
}

void PictureRenderer::MakeBytes(CellsPicture& picture, const CellRect& area) {
  picture.bytes.clear();
  picture.bytesTop = area.top;
  picture.bytesLeft = area.left;
  size_t i = 0;
  for (int y = 0; y < picture.height; ++y) {
    direct_.AppendMove(picture.bytes, area.top + y, area.left);
    // Each row sets its colours afresh.
    int fg = -1;
    int bg = -1;
    for (int x = 0; x < picture.width; ++x, ++i) {
      const Cell& cell = picture.cells[i];
      direct_.AppendCell(picture.bytes, cell.symbol, cell.fg, cell.bg, fg, bg);
    }
  }
  direct_.AppendNormal(picture.bytes);
}

void PictureRenderer::AppendDirect(CellsPicture& picture, const CellRect& area, std::string& out) {
  if (picture.bytes.empty() || picture.bytesTop != area.top || picture.bytesLeft != area.left)
    MakeBytes(picture, area);
  out += picture.bytes;
}

void PictureRenderer::ReleaseWindows() {
  for (const std::unique_ptr<CellsPicture>& kept : converted_) {
    if (kept->pad != nullptr) delwin(kept->pad);
    kept->pad = nullptr;
  }
}

// Scales the picture to the exact pixel size of the area, then has chafa encode it. The sequence
// is emptied first, so after a false return it holds nothing from an earlier picture.
bool PictureRenderer::BuildPixels(const Screen& screen, const CellRect& area, int cellWidth, int cellHeight,
                                  std::string& sequence) {
  sequence.clear();
  Chafa& c = *chafa_;
  if (pixels_ == PixelProtocol::None || c.termInfo == nullptr || cellWidth <= 0 || cellHeight <= 0 ||
      area.width <= 0 || area.height <= 0)
    return false;
  if (c.pixels == nullptr || c.pixelsWidth != area.width || c.pixelsHeight != area.height ||
      c.pixelsCellWidth != cellWidth || c.pixelsCellHeight != cellHeight) {
    if (c.pixels != nullptr) chafa_canvas_unref(c.pixels);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_pixel_mode(
        config, pixels_ == PixelProtocol::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_geometry(config, area.width, area.height);
    chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
    c.pixels = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    c.pixelsWidth = area.width;
    c.pixelsHeight = area.height;
    c.pixelsCellWidth = cellWidth;
    c.pixelsCellHeight = cellHeight;
  }
  // Each of the adapter's pixels becomes a block of whole terminal pixels
  // (nearest neighbour), so the picture stays crisp at any size.
  Paint(screen);
  const int width = area.width * cellWidth;
  const int height = area.height * cellHeight;
  c.scaled.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  size_t out = 0;
  for (int y = 0; y < height; ++y) {
    // Multiplying before dividing keeps the integer arithmetic exact enough to pick a row. With a
    // height of 320, rows 0 and 1 take source row 0, and row 319 takes 319 * 160 / 320 = 159, the
    // last.
    const size_t sourceRow = static_cast<size_t>(y * kPictureHeight / height) * kPictureWidth;
    for (int x = 0; x < width; ++x) {
      // The same choice for columns: at a width of 640, x = 5 takes source column 5 * 320 / 640 =
      // 2. The factor 4 turns the pixel index into a byte index.
      const size_t source = (sourceRow + static_cast<size_t>(x * kPictureWidth / width)) * 4;
      for (size_t k = 0; k < 4; ++k) c.scaled[out++] = (*rgba_)[source + k];
    }
  }
  chafa_canvas_draw_all_pixels(c.pixels, CHAFA_PIXEL_RGBA8_UNASSOCIATED, c.scaled.data(), width, height,
                               width * 4);
  GString* printed = chafa_canvas_print(c.pixels, c.termInfo);
  // The bytes are copied out by length before the GString, which this method owns, is freed.
  sequence.assign(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return !sequence.empty();
}

}  // namespace yarn
