// Items in English: a list of everything at a place as one sentence, and a
// name with its article.
#include "text/items.h"

#include "core/interpreter.h"
#include "text/output.h"
#include "world/world.h"

namespace yarn {

int CountItemsAt(const Interpreter& in, int16_t location, size_t* longest) {
  const GameState& state = in.world.state;
  const int last = in.world.LastItem();
  int count = 0;
  size_t names = 0;
  for (int i = 0; i <= last; ++i) {
    if (state.ItemLocation[static_cast<size_t>(i)] != location) continue;
    ++count;
    names += in.world.db.ItemName[static_cast<size_t>(i)].size();
  }
  // Each item adds its name, an article, a blank, a comma and " and" at most.
  if (longest != nullptr) *longest = names + static_cast<size_t>(count) * 10;
  return count;
}

bool AppendItemList(const Interpreter& in, std::string& out, int16_t location, int count) {
  const GameState& state = in.world.state;
  const int last = in.world.LastItem();
  int listed = 0;
  for (int i = 0; i <= last && listed < count; ++i) {
    if (state.ItemLocation[static_cast<size_t>(i)] != location) continue;
    ++listed;
    out += ' ';
    const size_t start = out.size();
    AppendWithArticle(out, in.world.db.ItemName[static_cast<size_t>(i)]);
    // An item printed on its own with a blank first would print that blank
    // as a word of its own; in one text it would be one blank with the one
    // before.
    if (start < out.size() && out[start] == ' ') return false;
    out += listed == count ? '.' : ',';
    if (listed == count - 1) out += " and";
  }
  return true;
}

int ListItems(Interpreter& in, std::string_view header, int16_t location) {
  size_t longest = 0;
  const int count = CountItemsAt(in, location, &longest);
  if (count == 0) return 0;
  // Without the printer echo the sentence is one text: the screen shows what
  // the header, each item and the take-back of the last comma show printed
  // one by one, since each word meets the same rule either way and the
  // take-back only puts a full stop where the comma was. The printer would
  // see the comma and its rubouts, so with the echo they are printed so.
  std::string& out = in.MessageOut;
  if (!in.PrinterEcho && header.size() + longest <= out.capacity()) {
    out.assign(header);
    if (AppendItemList(in, out, location, count)) {
      PrintMessage(in);
      return count;
    }
  }

  const GameState& state = in.world.state;
  const int last = in.world.LastItem();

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
