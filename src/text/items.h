#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace yarn {
struct Interpreter;
class TextLine;
// Prints header and every item at `location` as one sentence; returns how many.
int ListItems(Interpreter& in, std::string_view header, int16_t location);
// How many items are at `location`.
int CountItemsAt(const Interpreter& in, int16_t location);
// Appends the `count` items at `location` to `out` as the sentence ListItems
// prints: " a lamp, a key, and a rope." False when an item's text begins with
// a blank, which printed on its own shows one more blank than in one text.
bool AppendItemList(const Interpreter& in, TextLine& out, int16_t location, int count);
// Appends the name with its article ("a ", "an ", or none for a leading blank) to `out`.
void AppendWithArticle(std::string& out, std::string_view name);
}  // namespace yarn
