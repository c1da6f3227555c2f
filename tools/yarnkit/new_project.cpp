// yarnkit new: writes a new project folder whose game compiles, passes its
// check and its test, and plays with its start picture.
#include "yarnkit/new_project.h"

#include <cctype>
#include <filesystem>

#include "platform/palette.h"
#include "platform/video_layout.h"
#include "text/output.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/pak.h"

namespace yarnkit {

namespace {

// Fill puts the project's name in place of @NAME@ and its title in place of @GAME@. The raw string
// ends at the first closing parenthesis followed by a double quote, so the text may not hold that
// pair. The test block leans on the data above it: the lamp lies in the hut, so the first "get
// lamp" in the clearing is refused and the second, after "n", succeeds. Move the lamp or reword an
// answer and the test must change too.
constexpr const char* kSource =
    R"(# @NAME@: a new Yarnspin adventure (the language: docs/yarn-language.md; how a
# turn runs and the workflow: docs/authoring-guide.md). `make test` compiles it,
# codes its pictures and plays the test at the end of this file; `make check`
# lists what the game never does; `make play` plays it.
game "@GAME@"
version 1.0
carry_limit 6
start clearing

# The words the player types; entries name a verb by its first word. The
# kit's standard library (included below) declares look, inventory, take,
# drop, examine, save, restore and quit.
verb north n
verb south s
verb jump
noun lamp lantern
substitute please the = ""

# Message 0 opens the prompt: "YOU, I WANT YOU TO".
message 0: you "YOU"
message no_way "You can't go that way."

# Exits are shown in the room's description; the entries below move the player.
room clearing "quiet clearing in a birch wood" picture 1
  north hut
room hut "*A small hut of woven branches"
  south clearing
# Death (the action die) sends the player to the last room, the limbo room.
room limbo "*Darkness, and a long silence"

item lamp "brass lamp" at hut noun lamp light

flag started

# Automatic entries run every turn, in order, before any command entry.
auto 100 if not_flag started
  do set_flag started; show_room_picture; "Welcome to @GAME@."; look
auto 100 if flag picture_stale do show_room_picture
auto 100 if in_room limbo do game_over

# Command entries: the first whose words match and whose conditions pass answers.
on take lamp if here lamp do take lamp; "Taken."
on drop lamp if carried lamp do drop lamp; "Dropped."
on examine lamp if present lamp do "An old brass lamp, polished bright."
on north if in_room clearing do goto hut; look
on south if in_room hut do goto clearing; look
on north do say no_way
on south do say no_way
on jump if in_room hut do "You leap for the rafters and crack your head on a beam."; die
on jump do "You jump on the spot. Nothing happens."

# The answers every game needs (look, inventory, save, restore, quit, and
# "I can't take that." for what no entry above takes): after the game's own
# entries, so that those answer first. A game can be split into files the
# same way: include "rooms.yarn" reads rooms.yarn beside this file.
include kit "standard.yarn"

# yarnkit test plays these commands and looks for the texts under each.
test first steps
  quiet clearing
  > get lamp
  I can't take that.
  > n
  A small hut
  > get lamp
  Taken.
  > s
  quiet clearing
  !can't go that way
)";

// Recipe lines must keep their real tabs, and $$ is how make hands a single $ to the shell. The
// awk call picks the row of pictures.txt whose first column is the picture's name: "R001 0 17"
// becomes --palette 0 --background 17, with --rect added only when there is a fourth column.
constexpr const char* kMakefile = R"(# Builds @NAME@ into build/: the database with its source map, and the
# pictures pictures/pictures.txt lists (NAME PALETTE BACKGROUND [X,Y,W,H]).
YARNKIT ?= yarnkit
YARNSPIN ?= yarnspin
GAME := build/YRN01A.DAT
PICTURES := $(patsubst %,build/%.PAK,$(shell cut -d' ' -f1 pictures/pictures.txt))

all: $(GAME) $(PICTURES)

$(GAME): $(wildcard *.yarn)
	@mkdir -p build
	$(YARNKIT) compile --Werror @NAME@.yarn -o $@

build/%.PAK: pictures/%.png pictures/pictures.txt
	@mkdir -p build
	$(YARNKIT) png2pak $< -o $@ $$(awk '$$1 == "$*" { print "--palette", $$2, "--background", $$3; if ($$4) print "--rect", $$4 }' pictures/pictures.txt)

check: all
	$(YARNKIT) check @NAME@.yarn

# The tests do not wait for an empty check: scenery that is never taken is a
# finding too, and the list is for reading.
test: all
	$(YARNKIT) test build @NAME@.yarn

play: all
	$(YARNSPIN) build

clean:
	rm -rf build

.PHONY: all check test play clean
)";

std::string Fill(std::string text, const std::string& name, const std::string& game) {
  // Each search resumes behind the text just inserted, so a value that held its own key could not
  // loop forever.
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"@NAME@", name}, {"@GAME@", game}})
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  return text;
}

// The start room's picture: a birch wood under a blue sky, in the colours of
// palette 0 on background 17 (blue, with the bright palette colours).
Image StartPicture() {
  // These two must agree with the "R001 0 17" row NewProject writes, since png2pak is told the
  // palette and background from there.
  constexpr uint8_t kBackground = 17, kPalette = 0;
  // As wide as the screen, as high as the picture area above the text window.
  constexpr int kWidth = yarn::kGraphicsWidth, kHeight = (yarn::kWindowTop - 1) * yarn::kCellPixels;
  Image image;
  image.width = kWidth;
  image.height = kHeight;
  image.pixels.resize(kWidth * kHeight);
  // Later tests paint over earlier ones, so the order is back to front: sky, grass, sun, trees.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int v = 0;           // sky
      if (y > 110) v = 1;  // grass
      const int dx = x - 260, dy = y - 30;
      if (dx * dx + dy * dy < 15 * 15) v = 3;  // the sun
      for (int trunk : {40, 90, 150, 210}) {
        // Trunks are 8 pixels wide and end at row 120, inside the grass that begins at row 111.
        // Rows go in bands of 12, every third one in colour 2: rows 36 to 47 give 3 % 3 == 0, rows
        // 48 to 71 stay colour 3.
        if (x >= trunk && x < trunk + 8 && y > 20 && y <= 120) v = (y / 12) % 3 == 0 ? 2 : 3;
        const int cx = x - trunk - 4, cy = y - 30;
        // The crown is an ellipse reaching 21 pixels sideways and 15 up and down from its centre;
        // the trunk's own columns are left out so that the bark shows in front of the leaves.
        if (cx * cx + 2 * cy * cy < 22 * 22 && !(x >= trunk && x < trunk + 8)) v = 1;
      }
      image.pixels[static_cast<size_t>(y * kWidth + x)] = yarn::ColourOf(kBackground, kPalette, v);
    }
  }
  return image;
}

}  // namespace

bool NewProject(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A trailing slash survives normalising and leaves the filename empty, so "games/demo/" takes
  // its name from the parent path: "demo".
  const fs::path dir = fs::path(path).lexically_normal();
  std::string name = dir.filename().string();
  if (name.empty()) name = dir.parent_path().filename().string();
  // The name goes unquoted into the Makefile and becomes a file name, so spaces, dots and make's
  // special characters are refused. This also turns away "." and "..".
  const bool usable = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  if (!usable) {
    error = path + ": a project name is letters, digits, _ and -";
    return false;
  }
  // A plain file at the path counts as well, so nothing of the user's is overwritten.
  if (fs::exists(dir, ec)) {
    error = path + ": exists already; yarnkit new makes a new folder";
    return false;
  }
  // Makes the project folder and any missing parents in the same call.
  if (!fs::create_directories(dir / "pictures", ec)) {
    error = path + ": cannot make the folder: " + ec.message();
    return false;
  }
  // The title shown to the player: "my-game_2" becomes "MY GAME 2".
  std::string game = name;
  for (char& c : game)
    c = c == '_' || c == '-' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string base = (dir / name).string();
  // The writes run in order and stop at the first failure, which leaves its reason in error. The
  // name R001 ties them together: the source's "picture 1", the row in pictures.txt and the PNG
  // must all change together.
  return WriteWholeFile(base + ".yarn", Fill(kSource, name, game), error) &&
         WriteWholeFile((dir / "Makefile").string(), Fill(kMakefile, name, game), error) &&
         WriteWholeFile((dir / "pictures" / "pictures.txt").string(), "R001 0 17\n", error) &&
         WritePng((dir / "pictures" / "R001.png").string(), StartPicture(), error);
}

}  // namespace yarnkit
