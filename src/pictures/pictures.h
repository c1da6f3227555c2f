#pragma once
// Picture selection and loading: room pictures with their overlays, scene
// pictures, the picture buffer, and the stale-picture mark.
#include <cstdint>
#include <span>

namespace yarn {
struct Interpreter;
class Screen;

void LoadPicture(Interpreter& in);
void DrawPicture(Interpreter& in);
void ClearPictureArea(Interpreter& in);
void ShowRoomPicture(Interpreter& in);
void CheckOverlayChange(Interpreter& in, int16_t item);
void ShowScenePicture(Interpreter& in, int number);
// Sets PictureName to `letter` and the three digits of `number`.
void SetPictureName(Interpreter& in, char letter, int number);

// Draws a picture body into the screen's graphics memory and sets its colours.
void DecodePicture(std::span<const uint8_t> body, Screen& screen);

// Special functions 1..11 of opcode 110; `x` is the number argument as read
// and `xItem` its item form (used by function 9).
void RunSpecialFunction(Interpreter& in, int16_t function, int16_t x, int16_t xItem);
}  // namespace yarn
