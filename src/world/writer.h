#pragma once
#include <string>
#include <string_view>

#include "world/world.h"

namespace yarn {
// True when `text` can be written as one field that the loader reads back
// unchanged: at most 255 characters and no NUL; a text with a double quote
// cannot be quoted, so it must also do without quotes (no comma, CR or LF,
// no leading or trailing blank, not beginning with the quote).
bool CanWriteText(std::string_view text);

// Writes the world's tables as a database file that the loader reads back to
// the same tables (texts quoted where they need it, CR LF line ends). A text
// that CanWriteText refuses is written as near as it can be: cut to 255
// characters, NULs dropped and double quotes turned into grave accents.
std::string WriteDatabase(const World& world);
}  // namespace yarn
