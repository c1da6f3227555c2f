#pragma once
// Cells written to the terminal by the program itself. ncurses compares every
// cell it is handed with what it believes the terminal shows and works out
// each changed cell's colours and bytes again at every update; for a picture
// of a few thousand cells that costs over a million instructions each time it
// is drawn. A picture's rows are made into the terminal's bytes once, with
// its own sequences from terminfo, and written as they are; ncurses' copy of
// the screen is then told that those cells are on the terminal (see
// PictureRenderer::DrawCells), so what it draws afterwards is right.
#include <array>
#include <string>

namespace yarn {

class DirectCells {
 public:
  // Reads the sequences of the terminal ncurses was set up for.
  DirectCells();

  // False where the terminal lacks one of the sequences, or needs blank
  // cells around changes of attributes: ncurses then draws every cell.
  bool Usable() const { return usable_; }

  // The cursor to a terminal row and column (from 0).
  void AppendMove(std::string& out, int row, int column) const;
  // One cell: `symbol` in colour `fg` on `bg` (colour numbers as ncurses
  // takes them, not the default). `shownFg` and `shownBg` are the colours
  // the terminal is drawing in (-1 when not known) and are updated; only the
  // ones that change are sent.
  void AppendCell(std::string& out, wchar_t symbol, int fg, int bg, int& shownFg, int& shownBg);
  // The terminal's default colours and no attributes: the state ncurses
  // leaves the terminal in after each update, and takes it to be in before.
  void AppendNormal(std::string& out) const { out += normal_; }

 private:
  // A colour's sequence, made once (a picture has four colours).
  struct Made {
    int colour = -1;
    std::string bytes;
  };
  using Colours = std::array<Made, 16>;
  const std::string& ColourSequence(Colours& made, const std::string& capability, int colour);

  std::string move_;
  std::string foreground_;
  std::string background_;
  std::string normal_;
  Colours foregrounds_;
  Colours backgrounds_;
  bool usable_ = false;
};

}  // namespace yarn
