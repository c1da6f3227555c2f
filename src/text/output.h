#pragma once
// Every text the player reads goes through PrintMessage: word wrapping at the
// screen width, the grave accent as a double quote, leading backslashes that
// take back cells, paging of the text window, and the printer echo.
#include <string_view>

#include "platform/video_layout.h"

namespace yarn {
struct Interpreter;
class TextLine;

// In the graphics mode the pictures take rows 1 to 20 and the text window is
// rows 21 to 24 (row 25 is never written).
inline constexpr int kWindowTop = 21;
inline constexpr int kLastTextRow = kLastScrollRow;

// Prints in.MessageOut from the cursor; leaves the cursor after the blank that
// follows the last word. MessageOut is consumed.
void PrintMessage(Interpreter& in);
// Prints `text` as PrintMessage would print it from MessageOut; MessageOut
// serves only as scratch room for a text that must be changed first (one with
// grave accents, or with blanks that are not single blanks between words).
void Print(Interpreter& in, std::string_view text);
// Prints the line as Print would, changing its buffer in place.
void PrintLine(Interpreter& in, TextLine& line);
// True when the line, printed in one go, shows what its parts show printed
// one after another with the take-backs between them: none of its words is
// so long that it may be broken over two rows (or push its blank onto the
// next), which would leave a later part's take-back on another row than the
// cells it means.
bool PrintsAsOneText(const Interpreter& in, const TextLine& line);
// Ends the current line (or pages the text window on row 24 in picture mode).
void EndLine(Interpreter& in);
// Waits for a key and clears the text window unless it is empty.
void PageTextWindow(Interpreter& in);
// Beeps and waits for a key.
void WaitForKey(Interpreter& in);
// Prints "<Hit any key>" and waits for a key.
void HitAnyKey(Interpreter& in);
// A whole line written straight to the screen, not through PrintMessage and
// not echoed to the printer (loading lines, debug lines, the loop error).
void WriteScreenLine(Interpreter& in, std::string_view text);
}  // namespace yarn
