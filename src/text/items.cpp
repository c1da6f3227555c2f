// Placeholder until this module is written.
#include "text/items.h"
#include "play/interpreter.h"

namespace yarn {
int ListItems(Interpreter&, std::string_view, int16_t) { return 0; }
void AppendWithArticle(std::string& out, std::string_view name) { out += name; }
}  // namespace yarn
