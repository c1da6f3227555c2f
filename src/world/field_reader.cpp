// Placeholder until this module is written.
#include "world/field_reader.h"

namespace yarn {
FieldError FieldReader::ReadNumber(int16_t&) { return FieldError::EndOfFile; }
FieldError FieldReader::ReadString(std::string&) { return FieldError::EndOfFile; }
int FieldReader::Line() const { return 1; }
bool FieldReader::AtEnd() const { return pos_ >= text_.size(); }
}  // namespace yarn
