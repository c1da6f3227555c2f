#pragma once
// The source language's names of the flags and variables whose meaning the
// interpreter fixes: the one table the kit's compiler declares them from, its
// decompiler and tools write them by, and the debug trace names them with.
#include <span>
#include <string_view>

#include "world/world.h"

namespace yarn {

struct BuiltinName {
  int number;
  std::string_view name;
};
using BuiltinNames = std::span<const BuiltinName>;

inline constexpr BuiltinName kBuiltinFlagNames[] = {
    {FLAG_DARK, "dark"},
    {FLAG_ENTRY_FAILED, "entry_failed"},
    {FLAG_PICTURE_STALE, "picture_stale"},
    {FLAG_PICTURES_ON, "pictures_on"},
    {FLAG_CATCH_ALL, "catch_all"},
    {FLAG_COMMAND_FAILED, "command_failed"},
};

inline constexpr BuiltinName kBuiltinVarNames[] = {
    {VAR_NOUN_ITEM, "noun_item"},         {VAR_NOUN2_ITEM, "noun2_item"},
    {VAR_ROOM, "current_room"},           {VAR_CARRIED_COUNT, "carried_count"},
    {VAR_TREASURE_ROOM, "treasure_room"}, {VAR_LIMBO_ROOM, "limbo_room"},
    {VAR_CARRY_LIMIT, "carry_limit"},     {VAR_MAX_ITEM, "max_item"},
    {VAR_WITH_INDEX, "with_index"},       {VAR_WITH_ITEM, "with_item"},
    {VAR_WITH_COUNT, "with_count"},       {VAR_COUNTER, "counter"},
    {VAR_CMD_VERB, "cmd_verb"},           {VAR_CMD_NOUN, "cmd_noun"},
    {VAR_CMD_PREP, "cmd_prep"},           {VAR_CMD_ADVERB, "cmd_adverb"},
    {VAR_CMD_PARTP, "cmd_partp"},         {VAR_CMD_NOUN2, "cmd_noun2"},
    {VAR_FLAGS_SWAP, "flags_swap"},
};

constexpr BuiltinNames BuiltinFlags() {
  return kBuiltinFlagNames;
}
constexpr BuiltinNames BuiltinVars() {
  return kBuiltinVarNames;
}

// The name of the number among `names`, or "" when it has none.
constexpr std::string_view BuiltinNameOf(BuiltinNames names, int number) {
  for (const BuiltinName& b : names)
    if (b.number == number) return b.name;
  return {};
}

}  // namespace yarn
