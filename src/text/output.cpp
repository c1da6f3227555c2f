// Placeholder until this module is written.
#include "text/output.h"
#include "play/interpreter.h"

namespace yarn {
void PrintMessage(Interpreter& in) { in.screen.Write(in.MessageOut); in.screen.Put(' '); }
void Print(Interpreter& in, std::string_view text) { in.MessageOut = text; PrintMessage(in); }
void EndLine(Interpreter& in) { in.screen.NewLine(); }
void PageTextWindow(Interpreter&) {}
void WaitForKey(Interpreter& in) { in.keyboard.WaitKey(); }
void HitAnyKey(Interpreter& in) { Print(in, "<Hit any key>"); WaitForKey(in); }
void WriteScreenLine(Interpreter& in, std::string_view text) { in.screen.Write(text); in.screen.NewLine(); }
}  // namespace yarn
