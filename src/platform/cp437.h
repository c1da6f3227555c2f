#pragma once
// The characters of the PC's text screen (code page 437) as Unicode: the
// terminal front-end shows a cell's byte as the PC would (box drawing,
// accented letters and the symbols of the control codes), and the authoring
// kit maps a source's UTF-8 text back to these bytes.
#include <string>
#include <string_view>

namespace yarn {
char32_t Cp437ToUnicode(unsigned char c);
// Appends the PC's characters `text` in UTF-8, or with `ascii` only their
// printable ASCII ("?" for the rest).
void AppendCp437(std::string& out, std::string_view text, bool ascii = false);
}  // namespace yarn
