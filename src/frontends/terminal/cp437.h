#pragma once
// The characters of the PC's text screen (code page 437) as Unicode, so the
// terminal shows a cell's byte as the PC would: box drawing, accented letters
// and the symbols of the control codes.
namespace yarn {
char32_t Cp437ToUnicode(unsigned char c);
}  // namespace yarn
