#pragma once
// The adapter's 16 colours in the colours a terminal has: exact in a
// direct-colour terminal, the nearest of the 256-colour cube, the terminal's
// own 16 (or 8, with bold for the bright foregrounds), or none at all.
namespace yarn {

enum class ColourDepth { None, Eight, Sixteen, Indexed256, Direct };

// From ncurses' has_colors() and COLORS.
ColourDepth DepthOf(bool hasColours, int colours);

struct TerminalColour {
  int number = -1;  // a colour number for ncurses; -1 the terminal's default
  bool bold = false;
};

// `cga` is a colour number 0..15 of the adapter.
TerminalColour ForegroundOf(ColourDepth depth, int cga);
int BackgroundOf(ColourDepth depth, int cga);

}  // namespace yarn
