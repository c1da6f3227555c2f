// Placeholder until the screenshot writer is written.
#include "platform/screenshot.h"

namespace yarn {
bool WriteScreenshot(const Screen&, const std::string&) { return false; }
}  // namespace yarn
