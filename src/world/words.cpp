// The first synonym of a word-list entry.
#include "world/words.h"

namespace yarn {

std::string_view FirstSynonym(std::string_view entry) {
  if (entry.size() <= 1) return {};
  std::string_view rest = entry.substr(1);
  return rest.substr(0, rest.find(','));
}

}  // namespace yarn
