// Items in English: a list of everything at a place as one sentence, and a
// name with its article.
#include "text/items.h"

#include <utility>

#include "core/interpreter.h"
#include "text/output.h"
#include "text/text_line.h"
#include "world/world.h"

namespace yarn {

namespace {

// The article a name takes ("a ", "an ", or none for a leading blank) and
// the name as it follows it.
std::pair<std::string_view, std::string_view> WithArticle(std::string_view name) {
  char first = name.empty() ? '\0' : name.front();
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
  if (first == ' ') return {{}, name.substr(1)};
  const bool vowel = first != '\0' && std::string_view("AEIOU").find(first) != std::string_view::npos;
  return {vowel ? "an " : "a ", name};
}

}  // namespace

int CountItemsAt(const Interpreter& in, int16_t location) {
  const GameState& state = in.world.state;
  const int last = in.world.LastItem();
  int count = 0;
  for (int i = 0; i <= last; ++i)
    if (state.ItemLocation[static_cast<size_t>(i)] == location) ++count;
  return count;
}

bool AppendItemList(const Interpreter& in, TextLine& out, int16_t location, int count) {
  const GameState& state = in.world.state;
  const int last = in.world.LastItem();
  int listed = 0;
  for (int i = 0; i <= last && listed < count; ++i) {
    if (state.ItemLocation[static_cast<size_t>(i)] != location) continue;
    ++listed;
    const auto [article, name] = WithArticle(in.world.db.ItemName[static_cast<size_t>(i)]);
    // An item printed on its own with a blank first would print that blank
    // as a word of its own; in one text it would be one blank with the one
    // before. One with a backslash first takes back cells when it is printed
    // on its own, which inside one text it would not.
    if (article.empty() && (name.starts_with(' ') || name.starts_with('\\'))) return false;
    out.Add(' ');
    out.Add(article);
    out.Add(name);
    out.Add(listed == count ? '.' : ',');
    if (listed == count - 1) out.Add(" and");
  }
  return true;
}

int ListItems(Interpreter& in, std::string_view header, int16_t location) {
  const int count = CountItemsAt(in, location);
  if (count == 0) return 0;
  // Without the printer echo the sentence is one text: the screen shows what
  // the header, each item and the take-back of the last comma show printed
  // one by one, since each word meets the same rule either way and the
  // take-back only puts a full stop where the comma was. The printer would
  // see the comma and its rubouts, so with the echo they are printed so.
  if (!in.PrinterEcho) {
    TextLine line;
    line.Add(header);
    if (AppendItemList(in, line, location, count) && line.Fits() && PrintsAsOneText(in, line)) {
      PrintLine(in, line);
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
  const auto [article, rest] = WithArticle(name);
  out += article;
  out += rest;
}

}  // namespace yarn
