#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace yarn {
struct Interpreter;
// Prints header and every item at `location` as one sentence; returns how many.
int ListItems(Interpreter& in, std::string_view header, int16_t location);
// Appends the name with its article ("a ", "an ", or none for a leading blank) to `out`.
void AppendWithArticle(std::string& out, std::string_view name);
}  // namespace yarn
