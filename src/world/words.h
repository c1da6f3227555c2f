#pragma once
// Small helpers on word-list entries, the comma-enclosed synonym lists such
// as ",TAKE,GET,GRAB,".
#include <string_view>

namespace yarn {

// The first word of an entry: the text from its second character up to, not
// including, the first comma at or after the second character (",TAKE,GET,"
// gives "TAKE"). An entry without such a comma gives the rest of the entry
// after its first character; an entry of one character or none gives "".
std::string_view FirstSynonym(std::string_view entry);

}  // namespace yarn
