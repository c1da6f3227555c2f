// The option table and what is built from it: the command line parser with
// its --help, the checks of every value, and the configuration file reader.
#include "options.h"

#include <locale.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "frontends/account_home.h"
#include "frontends/key_help.h"
#include "parser/meta_help.h"
#include "platform/file_io.h"
#include "platform/services.h"
#include "util/printable.h"

namespace yarn {

namespace {

using K = OptionKind;
using I = OptionId;

// A whole number as the text of a table's default, worked out when compiling.
template <int N>
constexpr std::array<char, 12> WholeNumberText() {
  static_assert(N >= 0);
  std::array<char, 12> text{};
  int digits = 1;
  for (int rest = N / 10; rest > 0; rest /= 10) ++digits;
  for (int i = digits - 1, rest = N; i >= 0; --i, rest /= 10)
    text[static_cast<size_t>(i)] = static_cast<char>('0' + rest % 10);
  return text;
}
constexpr auto kDelayUnitDefault = WholeNumberText<kDefaultDelayUnitMs>();

constexpr OptionEntry kOptions[] = {
    {I::Demo, "demo", K::Flag, "", "",
     "Play the demo adventure that is installed with Yarnspin (name no GAME then)", "", 0, 0, false, false,
     false},
    {I::List, "list", K::Flag, "", "",
     "List the games on the shelf (installed, the player's own in $XDG_DATA_HOME/yarnspin/games, and the "
     "current directory's) and end; with no GAME the terminal and the window offer them",
     "", 0, 0, false, false, false},
    {I::FrontEnd, "frontend", K::Choice, "NAME", "",
     "How to play (plain when standard input or output is not a terminal, or the terminal cannot show the "
     "game)",
     "plain|terminal|window", 0, 0, false, true, false},
    {I::Columns, "columns", K::Choice, "N", "",
     "Answers the columns question at start-up: 40 for pictures, 80 for text, -1 for text with debug tracing",
     "40|80|-1", 0, 0, false, true, false},
    {I::Aspect, "aspect", K::Choice, "SHAPE", "square",
     "Window: square pixels or the 4:3 picture of the old monitors (F12 switches)", "square|4:3", 0, 0, false,
     true, false},
    {I::Scale, "scale", K::Number, "N", "",
     "Window: this whole scale of the 320x200 screen, half of it for the 80-column text (default: the "
     "largest that fits the display)",
     "", 1, 16, true, true, false},
    {I::DelayUnit, "delay-unit", K::Number, "MS", kDelayUnitDefault.data(),
     "Milliseconds in one delay unit of the game's pauses (the short pause is about 5.3 units)", "", 0, 60000,
     false, true, false},
    {I::Beep, "beep", K::Switch, "", "yes",
     "Beep before every key wait, as the game does (the window's default; the terminal shows a cue and beeps "
     "only when asked)",
     "", 0, 0, false, true, false},
    {I::SaveDir, "save-dir", K::Text, "DIR", "",
     "Where the four save areas (SAVEGA.DAT to SAVEGD.DAT) are kept (default: the game's own directory)", "",
     0, 0, false, true, false},
    {I::Printer, "printer", K::Text, "FILE", "LPT1.TXT",
     "File the printer echo (PON) goes to, in the starting directory unless a path is given", "", 0, 0, false,
     false, false},
    {I::Transcript, "transcript", K::Text, "FILE", "",
     "Write a readable record of the session (every reply and every command typed) to FILE", "", 0, 0, false,
     false, false},
    {I::Record, "record", K::Text, "FILE", "",
     "Write every line typed to FILE (--frontend=plain GAME < FILE replays the game)", "", 0, 0, false, false,
     false},
    {I::PixelPictures, "pixel-pictures", K::Flag, "", "",
     "Terminal: pictures in the terminal's own pixel graphics (sixel or kitty) where it has them", "", 0, 0,
     false, true, false},
    {I::Status, "status", K::Switch, "", "yes",
     "Terminal and window: the room's name in the title, and on a spare row below the terminal's screen (the "
     "default)",
     "", 0, 0, false, true, false},
    {I::Scroll, "scroll", K::Switch, "", "no",
     "40 columns: the text window scrolls instead of waiting for a key when it is full (PageUp reads back; "
     "off by default, as the game was)",
     "", 0, 0, false, true, false},
    {I::VideoDump, "video-dump", K::Text, "FILE", "",
     "At the end, write the 16,384 bytes of graphics memory to FILE", "", 0, 0, false, false, false},
    {I::Screenshot, "screenshot", K::Text, "FILE", "", "At the end, write the screen as a PNG to FILE", "", 0,
     0, false, false, false},
    {I::Config, "config", K::Text, "FILE", "",
     "Read the defaults from FILE instead of the usual configuration file (--config= reads none)", "", 0, 0,
     false, false, false},
    // Scripted keys for the window's tests; not for players.
    {I::ScriptKeys, "script-keys", K::Text, "FILE", "", "", "", 0, 0, false, false, true},
};

// The order check below cannot see an entry missing at the end: an id added just before Count
// without its entry would still leave the others in order. The sizes catch that.
static_assert(std::size(kOptions) == static_cast<std::size_t>(OptionId::Count));

// Option() indexes the table by id with no search, so an entry out of place would silently give
// one option the name, limits and default of another.
constexpr bool TableInIdOrder() {
  for (std::size_t i = 0; i < std::size(kOptions); ++i)
    if (static_cast<std::size_t>(kOptions[i].id) != i) return false;
  return true;
}
static_assert(TableInIdOrder(), "the option table lists the options in the order of OptionId");

// Carriage returns count as blanks, so configuration files with CRLF line ends read the same as
// those with LF. A text of nothing but blanks gives an empty view. The result points into `text`
// and must not outlive it.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The spellings are exact and in lower case: "Yes" gives no value, which CheckOptionValue turns
// into a fault and Enabled() into false.
std::optional<bool> YesNo(std::string_view value) {
  if (value == "yes" || value == "true" || value == "on" || value == "1") return true;
  if (value == "no" || value == "false" || value == "off" || value == "0") return false;
  return std::nullopt;
}

// A stream's default format drops needless zeros, so a limit of 16 is shown as "16", where
// std::to_string would give "16.000000". It keeps six significant digits: 60000 is shown in full,
// but 1000000 would become "1e+06".
std::string FormatNumber(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string ChoiceList(const OptionEntry& entry) {
  std::string list = entry.choices;
  // The search goes on from the replaced place, and the new text holds no bar, so the loop ends.
  // "40|80|-1" becomes "40, 80, -1".
  for (std::size_t p = list.find('|'); p != std::string::npos; p = list.find('|', p))
    list.replace(p, 1, ", ");
  return list;
}

std::string HelpText(const OptionEntry& entry) {
  std::string help = entry.help;
  if (entry.kind == K::Choice) help += std::string(" (") + ChoiceList(entry) + ")";
  // For aspect this adds " [default: square]" after " (square, 4:3)". A switch gets no such note,
  // so its own help sentence has to tell the default, as beep's does.
  if (entry.kind != K::Switch && *entry.defaultValue != '\0')
    help += std::string(" [default: ") + entry.defaultValue + "]";
  return help;
}

std::string ConfigurableNames() {
  std::string names;
  for (const OptionEntry& entry : kOptions) {
    if (!entry.configurable) continue;
    if (!names.empty()) names += ", ";
    names += entry.name;
  }
  return names;
}

// The configuration file to read: --config when given (empty for none), else
// the usual one when it exists.
std::string ConfigPathToRead(const OptionValues& values, bool& mustExist) {
  // Being given is what counts, not being non-empty: `--config=` sets mustExist and returns an
  // empty path, which the caller takes as "read nothing" before it looks at mustExist.
  mustExist = values.Given(I::Config);
  if (mustExist) return values.Text(I::Config);
  return DefaultConfigPath();
}

}  // namespace

std::span<const OptionEntry> OptionTable() {
  return kOptions;
}

// There is no range check: `id` must be a real option, not Count.
const OptionEntry& Option(OptionId id) {
  return kOptions[static_cast<std::size_t>(id)];
}

namespace {

enum class NumberRead { Read, NotANumber, OutOfRange };

// A decimal number in the C locale's form, whatever the locale: digits with
// an optional point, sign and exponent (as std::from_chars reads them, which
// would pull the maths library into yarnspin for its rounding mode). `number`
// stays 0 unless it is read.
NumberRead ReadNumber(std::string_view text, double& number) {
  // Empty text is refused here because strtod reports no error for it: it would stop at once, at
  // the end of the text, and pass the end check below as 0.
  if (text.empty() || text.size() > 64) return NumberRead::NotANumber;
  // strtod would also take blanks before the number, a plus sign and
  // hexadecimal; the options never did.
  if (text[0] == '+' || text.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos)
    return NumberRead::NotANumber;
  // strtod needs a closing zero byte, which a string_view does not promise.
  const std::string copy(text);
  locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c == static_cast<locale_t>(0)) return NumberRead::NotANumber;
  char* end = nullptr;
  // strtod sets errno on failure but does not clear it on success, so an old ERANGE would be taken
  // for this call's.
  errno = 0;
  const double read = strtod_l(copy.c_str(), &end, c);
  // Kept before freelocale, which may change errno.
  const bool range = errno == ERANGE;
  freelocale(c);
  // All of the text must have been used: "12ms" stops at the "m" and is refused. This comes before
  // the range test, so that text with a bad tail is reported as no number, whatever its size.
  if (end != copy.c_str() + copy.size()) return NumberRead::NotANumber;
  if (range) return NumberRead::OutOfRange;
  number = read;
  return NumberRead::Read;
}

}  // namespace

std::string CheckOptionValue(const OptionEntry& entry, std::string_view value) {
  // The value as given, with any control byte escaped: it goes into a
  // message on the terminal.
  const std::string shown = value.empty() ? std::string("an empty value") : PrintableText(value);
  switch (entry.kind) {
    case K::Text:
      return {};
    case K::Number: {
      double number = 0;
      const NumberRead read = ReadNumber(value, number);
      // strtod reads "nan" too, which no comparison would refuse.
      if (read == NumberRead::NotANumber || number != number) return shown + " is not a number";
      // Whether it is whole is asked of a number the cast can hold: from 2^53
      // on every double is whole, and one outside long long (an infinity,
      // 1e300) cannot be cast at all.
      constexpr double kCastable = 0x1p62;
      if (entry.whole && number > -kCastable && number < kCastable &&
          number != static_cast<double>(static_cast<long long>(number)))
        return shown + " is not a whole number";
      if (read == NumberRead::OutOfRange || !(number >= entry.low && number <= entry.high))
        return shown + " is out of range (" + FormatNumber(entry.low) + " to " + FormatNumber(entry.high) +
               ")";
      return {};
    }
    case K::Choice: {
      std::string_view choices = entry.choices;
      for (;;) {
        const std::size_t bar = choices.find('|');
        if (choices.substr(0, bar) == value) return {};
        if (bar == std::string_view::npos) break;
        choices.remove_prefix(bar + 1);
      }
      return shown + " is not one of " + ChoiceList(entry);
    }
    case K::Flag:
    case K::Switch:
      if (!YesNo(value)) return shown + " is neither yes nor no";
      return {};
  }
  return {};
}

namespace {

// The home directory of `user` ("" for the one running the program, whose
// $HOME comes first), or "" when there is none to be found.
std::string HomeOf(const std::string& user) {
  if (user.empty())
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  return AccountHome(user);
}

}  // namespace

std::string ExpandHome(std::string_view value) {
  if (!value.starts_with('~')) return std::string(value);
  const std::size_t slash = value.find('/');
  const std::string user(
      value.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
  const std::string home = HomeOf(user);
  if (home.empty()) return std::string(value);
  return slash == std::string_view::npos ? home : home + std::string(value.substr(slash));
}

std::string DefaultConfigPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and HOME is tried next.
  if (config != nullptr && *config == '/') return std::string(config) + "/yarnspin/config";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.config/yarnspin/config";
  return {};
}

OptionValues::OptionValues() {
  // Defaults are stored directly and not through Set(), which would mark them as given and keep
  // the configuration file from replacing them.
  for (const OptionEntry& entry : kOptions) values_[Index(entry.id)] = entry.defaultValue;
}

// Converts the text anew at each call. An option left empty, such as scale without a value, gives
// 0, so the caller must tell "not set" from a number by Text() or Given().
double OptionValues::Number(OptionId id) const {
  const std::string& text = Text(id);
  double number = 0;
  ReadNumber(text, number);
  return number;
}

bool OptionValues::Enabled(OptionId id) const {
  return YesNo(Text(id)).value_or(false);
}

// Nothing is checked here: the value must have passed CheckOptionValue already.
void OptionValues::Set(OptionId id, std::string value) {
  values_[Index(id)] = std::move(value);
  given_[Index(id)] = true;
}

bool ReadConfig(std::string_view text, OptionValues& values, std::string& error) {
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      error = where + "not a name=value line";
      return false;
    }
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const OptionEntry* found = nullptr;
    for (const OptionEntry& entry : kOptions)
      if (entry.configurable && name == entry.name) found = &entry;
    if (found == nullptr) {
      error = where + PrintableText(name) + " is not a setting of the file (those are " +
              ConfigurableNames() + ")";
      return false;
    }
    if (const std::string fault = CheckOptionValue(*found, value); !fault.empty()) {
      error = where + PrintableText(name) + ": " + fault;
      return false;
    }
    std::string kept = found->kind == K::Text ? ExpandHome(value) : std::string(value);
    if (found->kind == K::Flag || found->kind == K::Switch) kept = *YesNo(value) ? "yes" : "no";
    values.Set(found->id, std::move(kept));
  }
  return true;
}

// The player's commands and each front-end's keys, for --help and the manual.
std::string KeysAndCommands() {
  std::string text = "\nDuring play, besides the game's own words:\n";
  for (const MetaCommandHelp& row : kMetaCommandHelp)
    ((((text += "  ") += row.typed) += ": ") += row.does) += '\n';
  const auto keys = [&text](std::string_view title, std::string_view list) {
    ((text += '\n') += title) += ":\n";
    while (!list.empty()) {
      const size_t end = list.find('\n');
      ((text += "  ") += list.substr(0, end)) += '\n';
      list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
  };
  keys("Keys in the terminal", kTerminalKeyHelp);
  keys("Keys in the window", kWindowKeyHelp);
  return text;
}

namespace {

const OptionEntry* OptionNamed(std::string_view name) {
  for (const OptionEntry& entry : kOptions)
    if (name == entry.name) return &entry;
  return nullptr;
}

// The usual command line read straight from the table: each option once, as
// --NAME=VALUE, --NAME VALUE, --FLAG or --no-SWITCH, every value good, and
// at most one GAME. Building CLI11's parser costs more than the rest of the
// start-up, so it is made only for what this does not take (--help,
// --version, a fault to report, anything unusual); false leaves `parsed` to
// it. What both take, they read alike.
bool ReadPlainCommandLine(int argc, char** argv, ParsedCommandLine& parsed) {
  constexpr std::size_t count = static_cast<std::size_t>(OptionId::Count);
  std::array<bool, count> seen{};
  bool gameGiven = false;
  for (int a = 1; a < argc; ++a) {
    const std::string_view argument = argv[a];
    if (!argument.starts_with("--")) {
      if (argument.empty() || argument.front() == '-' || gameGiven) return false;
      parsed.game = argument;
      gameGiven = true;
      continue;
    }
    std::string_view name = argument.substr(2);
    const std::size_t equals = name.find('=');
    const bool valueAttached = equals != std::string_view::npos;
    std::string_view value = valueAttached ? name.substr(equals + 1) : std::string_view();
    if (valueAttached) name = name.substr(0, equals);
    const OptionEntry* entry = OptionNamed(name);
    bool off = false;
    if (entry == nullptr && name.starts_with("no-")) {
      entry = OptionNamed(name.substr(3));
      if (entry == nullptr || entry->kind != K::Switch) return false;
      off = true;
    }
    if (entry == nullptr) return false;
    const std::size_t i = static_cast<std::size_t>(entry->id);
    if (seen[i]) return false;
    seen[i] = true;
    if (entry->kind == K::Flag || entry->kind == K::Switch) {
      if (valueAttached) return false;
      parsed.values.Set(entry->id, off ? "no" : "yes");
      continue;
    }
    if (!valueAttached) {
      if (a + 1 >= argc || argv[a + 1][0] == '-' || argv[a + 1][0] == '\0') return false;
      value = argv[++a];
    }
    if (!CheckOptionValue(*entry, value).empty()) return false;
    parsed.values.Set(entry->id, entry->kind == K::Text ? ExpandHome(value) : std::string(value));
  }
  return true;
}

// The whole command line through CLI11, with its --help, --version and
// error messages.
bool ReadCommandLine(int argc, char** argv, std::string_view version, ParsedCommandLine& parsed) {
  CLI::App app{"Plays an illustrated text adventure.", "yarnspin"};
  const std::string configPath = DefaultConfigPath();
  app.footer("Defaults for " + ConfigurableNames() + " are read from " +
             (configPath.empty() ? std::string("$XDG_CONFIG_HOME/yarnspin/config") : configPath) +
             ": one name=value a line (a switch takes yes or no, as in beep=no); '#' starts a comment. "
             "Options given here win over the file.\n" +
             KeysAndCommands());

  constexpr std::size_t count = static_cast<std::size_t>(OptionId::Count);
  std::array<std::string, count> texts;
  std::array<bool, count> flags{};
  std::array<bool, count> offFlags{};
  std::array<CLI::Option*, count> added{};
  std::array<CLI::Option*, count> negated{};
  for (const OptionEntry& entry : kOptions) {
    const std::size_t i = static_cast<std::size_t>(entry.id);
    const std::string name = std::string("--") + entry.name;
    CLI::Option* option = nullptr;
    if (entry.kind == K::Flag) {
      option = app.add_flag(name, flags[i], HelpText(entry));
    } else if (entry.kind == K::Switch) {
      // --NAME and --no-NAME; --no-NAME wins when both are given.
      option = app.add_flag(name, flags[i], HelpText(entry));
      negated[i] = app.add_flag(std::string("--no-") + entry.name, offFlags[i],
                                std::string("Turns off --") + entry.name);
      if (entry.hidden) negated[i]->group("");
    } else {
      option = app.add_option(name, texts[i], HelpText(entry))->type_name(entry.valueName);
      const OptionEntry* checked = &entry;
      option->check(CLI::Validator(
          [checked](std::string& value) { return CheckOptionValue(*checked, value); }, "", entry.name));
    }
    if (entry.hidden) option->group("");
    added[i] = option;
  }
  app.add_option("GAME", parsed.game, "A game directory or a database file (default: the current directory)");
  app.set_version_flag("--version", std::string(version));

  // CLI11 reads "--NAME=" as the option without its value and takes the next
  // argument for it (--config= GAME would read GAME as the configuration
  // file). Such an argument is taken here instead: NAME gets the empty value.
  std::vector<char*> arguments;
  std::array<bool, count> emptyGiven{};
  bool positionalOnly = false;
  for (int a = 0; a < argc; ++a) {
    const std::string_view argument = argv[a];
    if (a > 0 && !positionalOnly && argument == "--") positionalOnly = true;
    // CLI11 would take --help=1 as --help.
    if (a > 0 && !positionalOnly && (argument.starts_with("--help=") || argument.starts_with("--version="))) {
      std::cerr << "yarnspin: " << argument.substr(0, argument.find('='))
                << " takes no value (yarnspin --help lists the options)\n";
      parsed.exitStatus = 2;
      return false;
    }
    const OptionEntry* emptied = nullptr;
    if (a > 0 && !positionalOnly && argument.size() > 3 && argument.starts_with("--") &&
        argument.back() == '=')
      for (const OptionEntry& entry : kOptions)
        if (entry.kind != K::Flag && entry.kind != K::Switch &&
            argument.substr(2, argument.size() - 3) == entry.name)
          emptied = &entry;
    if (emptied != nullptr)
      emptyGiven[static_cast<std::size_t>(emptied->id)] = true;
    else
      arguments.push_back(argv[a]);
  }

  try {
    app.parse(static_cast<int>(arguments.size()), arguments.data());
  } catch (const CLI::CallForHelp& e) {
    parsed.exitStatus = app.exit(e);
    return false;
  } catch (const CLI::CallForVersion& e) {
    parsed.exitStatus = app.exit(e);
    return false;
  } catch (const CLI::ParseError& e) {
    std::cerr << "yarnspin: " << PrintableText(e.what()) << " (yarnspin --help lists the options)\n";
    parsed.exitStatus = 2;
    return false;
  }

  for (const OptionEntry& entry : kOptions) {
    const std::size_t i = static_cast<std::size_t>(entry.id);
    if (negated[i] != nullptr && negated[i]->count() > 0)
      parsed.values.Set(entry.id, "no");
    else if (added[i]->count() == 0 && emptyGiven[i]) {
      if (const std::string fault = CheckOptionValue(entry, ""); !fault.empty()) {
        std::cerr << "yarnspin: --" << entry.name << ": " << fault
                  << " (yarnspin --help lists the options)\n";
        parsed.exitStatus = 2;
        return false;
      }
      parsed.values.Set(entry.id, "");
    } else if (added[i]->count() == 0)
      continue;
    else if (entry.kind == K::Flag || entry.kind == K::Switch)
      parsed.values.Set(entry.id, flags[i] ? "yes" : "no");
    else if (entry.kind == K::Text)
      parsed.values.Set(entry.id, ExpandHome(texts[i]));
    else
      parsed.values.Set(entry.id, texts[i]);
  }
  return true;
}

}  // namespace

ParsedCommandLine ParseOptions(int argc, char** argv, std::string_view version) {
  ParsedCommandLine parsed;
  if (!ReadPlainCommandLine(argc, argv, parsed)) {
    parsed = ParsedCommandLine{};
    if (!ReadCommandLine(argc, argv, version, parsed)) return parsed;
  }

  bool mustExist = false;
  const std::string path = ConfigPathToRead(parsed.values, mustExist);
  if (!path.empty()) {
    // Read as the game's files are: a named pipe, a device or a directory is
    // refused at once, and no more than a game file's limit is read.
    std::string text;
    std::string problem;
    if (!ReadRegularFile(path, kLargestGameFile, text, problem)) {
      // Without --config, a missing file is the usual case: no defaults. One
      // the program cannot reach (the HOME of another user, a folder above
      // it that is a file) is said once and played without; anything else
      // there is a mistake to be mended.
      const bool unreachable =
          problem.starts_with("cannot be reached") || problem.starts_with("cannot be opened");
      if (!mustExist && unreachable) {
        std::cerr << "yarnspin: cannot read the configuration file " << PrintableText(path) << ": "
                  << PrintableText(problem) << "; playing without it\n";
      } else if (mustExist || problem != "does not exist") {
        std::cerr << "yarnspin: cannot read the configuration file " << PrintableText(path) << ": "
                  << PrintableText(problem) << '\n';
        parsed.exitStatus = 2;
        return parsed;
      }
    } else {
      std::string error;
      OptionValues fromFile;
      if (!ReadConfig(text, fromFile, error)) {
        std::cerr << "yarnspin: " << PrintableText(path) << ": " << error << '\n';
        parsed.exitStatus = 2;
        return parsed;
      }
      // The command line wins.
      for (const OptionEntry& entry : kOptions)
        if (fromFile.Given(entry.id) && !parsed.values.Given(entry.id))
          parsed.values.Set(entry.id, fromFile.Text(entry.id));
    }
  }
  return parsed;
}

}  // namespace yarn
