#pragma once
// The player's options, defined once: every option's name, kind of value,
// default, help text and allowed values live in one table. The command line
// (and its --help), the configuration file and the manual page all come from
// it, so they cannot drift apart.
//
// The configuration file holds defaults: one `name=value` a line, the names
// being those of the options without their dashes (a switch takes yes or no:
// `beep=no`), blank lines and lines starting with `#` ignored. Only options
// marked as configurable may appear there. The command line wins over it.
// A file or directory value (on the command line or in the file) may start
// with ~ for the home directory.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace yarn {

enum class OptionKind {
  Text,    // any text (a file or directory name)
  Number,  // a decimal number between `low` and `high`
  Choice,  // one of `choices`, separated by '|'
  Flag,    // given or not; the configuration file takes yes or no
  Switch,  // --NAME or --no-NAME; the configuration file takes yes or no
};

enum class OptionId : std::size_t {
  Demo,
  List,
  FrontEnd,
  Columns,
  Aspect,
  Scale,
  DelayUnit,
  Beep,
  SaveDir,
  Printer,
  Transcript,
  Record,
  PixelPictures,
  Status,
  Scroll,
  VideoDump,
  Screenshot,
  Config,
  ScriptKeys,
  Count
};

struct OptionEntry {
  OptionId id;
  const char* name;  // without the leading dashes
  OptionKind kind;
  const char* valueName;     // what --help shows for the value ("MS", "FILE")
  const char* defaultValue;  // "" for none; "yes"/"no" for a switch
  const char* help;          // one sentence for --help and the manual page
  const char* choices;       // Choice: the allowed values, '|' between them
  double low;                // Number: the smallest value allowed
  double high;               // Number: the largest value allowed
  bool whole;                // Number: only whole numbers
  bool configurable;         // may be set in the configuration file
  bool hidden;               // for tests only: not in --help nor the manual
};

// Every option, in the order --help lists them.
std::span<const OptionEntry> OptionTable();
const OptionEntry& Option(OptionId id);

// Checks `value` against what `entry` allows: an empty result when it is
// good, else what is wrong ("abc is not a number").
std::string CheckOptionValue(const OptionEntry& entry, std::string_view value);

// A file name with a leading ~ as a shell reads it: "~" and "~/..." in the
// home directory ($HOME, else the user's entry), "~NAME/..." in NAME's.
// Anything else, or a home that cannot be found, is left as it is.
std::string ExpandHome(std::string_view value);

// Where the configuration file is looked for: $XDG_CONFIG_HOME/yarnspin/config,
// or ~/.config/yarnspin/config; empty when neither variable is set.
std::string DefaultConfigPath();

// The value of every option after the command line and the configuration file.
class OptionValues {
 public:
  OptionValues();
  const std::string& Text(OptionId id) const { return values_[Index(id)]; }
  double Number(OptionId id) const;
  // A flag given, or a switch on.
  bool Enabled(OptionId id) const;
  bool Given(OptionId id) const { return given_[Index(id)]; }
  void Set(OptionId id, std::string value);

 private:
  static std::size_t Index(OptionId id) { return static_cast<std::size_t>(id); }
  std::array<std::string, static_cast<std::size_t>(OptionId::Count)> values_;
  std::array<bool, static_cast<std::size_t>(OptionId::Count)> given_{};
};

// Reads a configuration file's text into `values` (a later line wins over an
// earlier one). False with `error` set ("line 3:
// columns: 50 is not one of 40, 80, -1") at the first fault.
bool ReadConfig(std::string_view text, OptionValues& values, std::string& error);

struct ParsedCommandLine {
  OptionValues values;
  std::string game;
  // Set when the program should end at once with `exitStatus` (--help,
  // --version, or an error already reported on standard error).
  std::optional<int> exitStatus;
};

// Parses the command line with the table, reads the configuration file
// (--config or the default one) under it, and fills in the defaults.
ParsedCommandLine ParseOptions(int argc, char** argv, std::string_view version);

}  // namespace yarn
