// "Did you mean" for the names of actions, conditions and statements: the
// opcode table's names, so a new opcode is suggested without a list here.
#include <string>
#include <string_view>
#include <vector>

#include "engine/opcode_table.h"
#include "yarnkit/compiler_impl.h"

namespace yarnkit::compiler_detail {

namespace {

// A name the word may stand for: one letter off, or the word as the first
// part of a longer name ("swap" for "swap_locations").
bool MayMean(std::string_view word, std::string_view name) {
  if (NearlyTheSame(word, name)) return true;
  return word.size() >= 3 && name.size() > word.size() && name.substr(0, word.size()) == word &&
         name[word.size()] == '_';
}

std::string Suggest(std::string_view word, const std::vector<std::string_view>& names) {
  std::vector<std::string_view> meant;
  for (std::string_view name : names)
    if (MayMean(word, name)) meant.push_back(name);
  if (meant.empty()) return "";
  std::string out = ": did you mean ";
  for (size_t i = 0; i < meant.size(); ++i) {
    if (i > 0) out += i + 1 == meant.size() ? " or " : ", ";
    out += "'" + std::string(meant[i]) + "'";
  }
  return out + "?";
}

}  // namespace

std::string ActionHint(std::string_view word) {
  std::vector<std::string_view> names = {"say", "nothing"};
  for (int op = yarn::kFirstActionOpcode; op <= yarn::kLastActionOpcode; ++op)
    names.push_back(yarn::FindOpcode(op)->name);
  return Suggest(word, names);
}

std::string ConditionHint(std::string_view word) {
  std::vector<std::string_view> names = {"control"};
  for (int op = 0; op < 32; ++op)
    if (op != yarn::COND_CONTROL) names.push_back(yarn::FindCondition(op)->name);
  for (int code = 0; !yarn::ControlName(code).empty(); ++code) names.push_back(yarn::ControlName(code));
  return Suggest(word, names);
}

namespace {

const std::vector<std::string_view>& StatementKeywords() {
  static const std::vector<std::string_view> kStatements = {
      "game",    "version", "carry_limit", "start",   "treasure", "last", "verb", "noun",
      "prep",    "adverb",  "substitute",  "message", "room",     "item", "flag", "var",
      "overlay", "spare",   "raw",         "on",      "auto",     "also", "exact"};
  return kStatements;
}

}  // namespace

bool IsStatementKeyword(std::string_view word) {
  for (std::string_view k : StatementKeywords())
    if (k == word) return true;
  return false;
}

std::string StatementHint(std::string_view word) {
  return Suggest(word, StatementKeywords());
}

}  // namespace yarnkit::compiler_detail
