// Items in English: a list of everything at a place as one sentence, and a
// name with its article.
#include "text/items.h"

#include "core/interpreter.h"
#include "text/output.h"
#include "world/world.h"

namespace yarn {

int ListItems(Interpreter& in, std::string_view header, int16_t location) {
  const GameState& state = in.world.state;
  const int last = in.world.LastItem();
  int count = 0;
  for (int i = 0; i <= last; ++i)
    if (state.ItemLocation[static_cast<size_t>(i)] == location) ++count;
  if (count == 0) return 0;

  int listed = 0;
  for (int i = 0; i <= last; ++i) {
    if (state.ItemLocation[static_cast<size_t>(i)] != location) continue;
    if (listed == 0) Print(in, header);
    ++listed;
    in.MessageOut.clear();
    AppendWithArticle(in.MessageOut, in.world.db.ItemName[static_cast<size_t>(i)]);
    in.MessageOut += ',';
    if (listed == count - 1) in.MessageOut += " and";
    PrintMessage(in);
  }
  // The two backslashes take back the blank and the comma after the last item.
  Print(in, "\\\\.");
  return count;
}

void AppendWithArticle(std::string& out, std::string_view name) {
  char first = name.empty() ? '\0' : name.front();
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
  if (first == ' ') {
    out += name.substr(1);
    return;
  }
  const bool vowel = first != '\0' && std::string_view("AEIOU").find(first) != std::string_view::npos;
  out += vowel ? "an " : "a ";
  out += name;
}

}  // namespace yarn
