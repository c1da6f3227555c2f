// Placeholder until this module is written.
#include "pictures/pictures.h"
#include "play/interpreter.h"

namespace yarn {
// Gives callers of the picture functions empty bodies to link against, leaving picture state and
// screen untouched; linking it together with pictures.cpp or decoder.cpp would define the same
// functions twice.
void LoadPicture(Interpreter&) {}
void DrawPicture(Interpreter&) {}
void ClearPictureArea(Interpreter&) {}
void ShowRoomPicture(Interpreter&) {}
void CheckOverlayChange(Interpreter&, int16_t) {}
void ShowScenePicture(Interpreter&, int) {}
void SetPictureName(Interpreter&, char, int) {}
void DecodePicture(std::span<const uint8_t>, Screen&) {}
void RunSpecialFunction(Interpreter&, int16_t, int16_t, int16_t) {}
}  // namespace yarn
