// Placeholder until the database writer is written.
#include "world/writer.h"

namespace yarn {
std::string WriteDatabase(const World&) { return {}; }
}  // namespace yarn
