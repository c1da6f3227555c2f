#pragma once
// Picture selection and loading: room pictures with their overlays, scene
// pictures, the picture buffer, and the stale-picture mark.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/picture_state.h"

namespace yarn {
struct Interpreter;
class Screen;
class DecodeMemo;

// A picture file is the mark 0xFD, two ignored words, the body length n
// (little-endian) and the n body bytes. A body starts with the decoder's
// header and fits the picture buffer.
inline constexpr uint8_t kPictureFileMark = 0xFD;
inline constexpr size_t kPictureFileHeaderBytes = 7;
inline constexpr size_t kPictureBodyHeaderBytes = 16;
inline constexpr size_t kMaxPictureBodyBytes = kPictureBufferBytes;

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
// The same, where a body decoded before and kept in `memo` is copied into
// place from there (the graphics memory ends the same); a body decoded anew
// (without pixel doubling) is kept.
void DecodePicture(std::span<const uint8_t> body, Screen& screen, DecodeMemo* memo);

// The picture cache: AddToPictureCache copies the buffer's picture in (when it
// fits), ShowCachedPicture draws cached picture `number` (counted from 0).
void AddToPictureCache(Interpreter& in);
void ShowCachedPicture(Interpreter& in, int number);
// Name picture `position` (counted from 1) of the overlay or room table; false
// when the position is outside its table.
bool NameOverlayPicture(Interpreter& in, int position);
bool NameRoomPicture(Interpreter& in, int position);
}  // namespace yarn
