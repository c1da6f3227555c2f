// The options: the configuration file reader on any text. It must never crash
// nor do anything undefined (a number's checks above all: infinities, nan and
// numbers no cast can hold), and what it accepts must be what the checks
// accept: each value it sets passes its option's check again and reads as a
// number within range where a number is asked for. A refusal names its line
// and carries no control byte to the terminal it is written on.
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/options.h"
#include "fuzz_checks.h"
#include "util/printable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  yarn::OptionValues values;
  std::string error;
  if (!yarn::ReadConfig(text, values, error)) {
    if (!error.starts_with("line ")) fuzz::Fail("a refusal that names no line", error);
    for (char c : error)
      if (yarn::IsTerminalControl(c)) fuzz::Fail("a control byte in the refusal", yarn::PrintableText(error));
    return 0;
  }
  for (const yarn::OptionEntry& entry : yarn::OptionTable()) {
    if (!values.Given(entry.id)) continue;
    const std::string& value = values.Text(entry.id);
    if (!entry.configurable) fuzz::Fail("a setting the file may not hold was taken", entry.name);
    // A file name may hold anything; its ~ has been expanded once.
    if (entry.kind == yarn::OptionKind::Text) continue;
    if (const std::string fault = yarn::CheckOptionValue(entry, value); !fault.empty())
      fuzz::Fail("a value taken that its check refuses", std::string(entry.name) + ": " + fault);
    if (entry.kind == yarn::OptionKind::Number) {
      const double number = values.Number(entry.id);
      if (!(number >= entry.low && number <= entry.high))
        fuzz::Fail("a number taken outside its range", std::string(entry.name) + "=" + value);
      if (entry.whole && number != static_cast<double>(static_cast<long long>(number)))
        fuzz::Fail("a whole number taken that is not whole", std::string(entry.name) + "=" + value);
    }
  }
  return 0;
}
