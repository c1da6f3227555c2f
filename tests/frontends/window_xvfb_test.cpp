// The window front-end run for real under a virtual X server: a key script
// plays a fixture game with pictures, the window's captures are compared
// pixel for pixel with the emulated screen's own screenshot, the beep is
// listened to through SDL's file audio driver, and the window's own keys
// (ending with its question, the key-wait cue, reading back) are tried.
//
// Built only when the window front-end and xvfb-run are (the build defines
// YARN_XVFB_RUN for this file then).
#ifdef YARN_XVFB_RUN

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/undo.h"

namespace {

namespace fs = std::filesystem;

struct Image {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
  }
};

bool ReadPng(const fs::path& path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image.w = static_cast<int>(png.width);
  image.h = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

bool ReadPpm(const fs::path& path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(in >> magic >> image.w >> image.h >> max) || magic != "P6" || max != 255) return false;
  in.get();  // the one blank after the header
  image.rgb.resize(static_cast<size_t>(image.w) * static_cast<size_t>(image.h) * 3);
  return static_cast<bool>(
      in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size())));
}

// Where the screen should be in the window, worked out by hand for each case.
struct View {
  int x;
  int y;
  int w;
  int h;
};

// Every window pixel inside `view` shows a screen pixel that it covers (a
// pixel across the edge of two stretched ones may show either); every pixel
// outside is black. Returns the first difference, empty when none.
std::string Compare(const Image& window, const Image& screen, View view) {
  for (int y = 0; y < window.h; ++y) {
    for (int x = 0; x < window.w; ++x) {
      const bool inside = x >= view.x && x < view.x + view.w && y >= view.y && y < view.y + view.h;
      const uint32_t got = window.At(x, y);
      uint32_t want = 0;
      if (inside) {
        const int dx = x - view.x;
        const int dy = y - view.y;
        const int left = dx * screen.w / view.w;
        const int right = ((dx + 1) * screen.w - 1) / view.w;
        const int top = dy * screen.h / view.h;
        const int bottom = ((dy + 1) * screen.h - 1) / view.h;
        want = screen.At(left, top);
        for (int sy = top; sy <= bottom; ++sy)
          for (int sx = left; sx <= right; ++sx)
            if (screen.At(sx, sy) == got) want = got;
      }
      if (got != want) {
        std::ostringstream out;
        out << "window pixel " << x << "," << y << " is " << std::hex << got << ", expected " << want;
        return out.str();
      }
    }
  }
  return {};
}

struct WindowRun {
  fs::path dir;
  int status = -1;
};

// Plays `game` (a fixture of tests/games, or a path) in a window under
// xvfb-run with the key script `steps` (captures written to the run's
// directory) and the further command-line `options`. Each test looks for a free X
// display from its own `display` on, so that tests run side by side do not
// race for one. In a sanitizer build the leak check is off for this run: the
// X, D-Bus and GL libraries keep memory to the end on purpose.
WindowRun PlayInWindow(const std::string& name, int display, const std::string& game,
                       const std::string& steps, const std::string& desktop = "1280x1024",
                       const std::string& options = "", const std::string& environment = "") {
  WindowRun run;
  // The process id keeps runs of other checkouts on this machine apart.
  run.dir = fs::path(testing::TempDir()) / ("yarn_window_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(run.dir);
  fs::create_directories(run.dir);
  std::ofstream(run.dir / "script.txt") << steps;
  const std::string command =
      "cd '" + run.dir.string() + "' && " +
      " ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
      (run.dir / "audio.raw").string() + "' " + environment + " timeout 60 " YARN_XVFB_RUN " -a -n " +
      std::to_string(display) + " -s '-screen 0 " + desktop +
      "x24' '" YARN_BINARY_DIR
      "/yarnspin' --frontend=window --delay-unit=0"
      " --script-keys=script.txt --screenshot=end.png --record=record.txt " +
      options +
      (game.empty() ? std::string()
                    : " '" + (game[0] == '/' ? game : YARN_SOURCE_DIR "/tests/games/" + game) + "'") +
      " > out.txt 2>&1";
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

void ExpectCaptures(const WindowRun& run, const std::vector<std::pair<std::string, View>>& captures) {
  Image screen;
  ASSERT_TRUE(ReadPng(run.dir / "end.png", screen));
  for (const auto& [file, view] : captures) {
    Image window;
    ASSERT_TRUE(ReadPpm(run.dir / file, window)) << file;
    EXPECT_EQ(Compare(window, screen, view), "") << file;
  }
}

TEST(WindowFrontEnd, ShowsThePicturesScaledAndEndsWhenClosed) {
  // The text window pages with a key wait before each prompt; "nortx",
  // Backspace, "h" goes through the line editor to the picture of room 2.
  const WindowRun run = PlayInWindow("pictures", 140, "window-pictures",
                                     "line 40\n"
                                     "key Space\n"
                                     "text go nortx\n"
                                     "key Backspace\n"
                                     "line h\n"
                                     "key Space\n"
                                     "capture square.ppm\n"
                                     "key F12\n"
                                     "capture monitor.ppm\n"
                                     "resize 700 450\n"
                                     "capture monitor_small.ppm\n"
                                     "key F12\n"
                                     "capture square_small.ppm\n"
                                     "key Alt+Return\n"
                                     "wait 200\n"
                                     "key Alt+Return\n"
                                     "wait 200\n"
                                     "capture windowed.ppm\n"
                                     "close\nkey y\n");
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  // The window starts at three times 320x200. At 4:3 the rows stay three
  // times as high and the columns become twice as wide (of the whole widths
  // 2 and 3, as near as any to the 2.5 of 4:3), every one the same; at twice
  // the height the nearest whole width is the square one.
  ExpectCaptures(run, {{"square.ppm", {0, 0, 960, 600}},
                       {"monitor.ppm", {160, 0, 640, 600}},
                       {"monitor_small.ppm", {30, 25, 640, 400}},
                       {"square_small.ppm", {30, 25, 640, 400}},
                       // Alt+Enter twice: full screen and back as it was. (With
                       // no window manager under Xvfb, full screen itself is not
                       // seen: the X window keeps its size.)
                       {"windowed.ppm", {30, 25, 640, 400}}});

  // The beeps before the two key waits: 800 Hz square waves, 16-bit mono.
  // The second cuts off what is left of the first; it is heard whole, as
  // the window plays a queued beep to its end before it closes, however
  // slowly the audio thread takes its samples.
  std::ifstream audio(run.dir / "audio.raw", std::ios::binary);
  std::vector<int16_t> sound;  // the samples that are not silence
  for (int16_t s = 0; audio.read(reinterpret_cast<char*>(&s), sizeof s);)
    if (s != 0) sound.push_back(s);
  int changes = 0;
  for (size_t i = 1; i < sound.size(); ++i) changes += (sound[i] > 0) != (sound[i - 1] > 0);
  const double rate = 44100.0;
  ASSERT_GT(sound.size(), rate / 10) << "no beep was heard";
  EXPECT_NEAR(changes / 2.0 / (static_cast<double>(sound.size()) / rate), 800.0, 20.0);
}

// The samples of a run's sound that are not silence.
size_t SoundHeard(const fs::path& audioFile) {
  std::ifstream audio(audioFile, std::ios::binary);
  size_t heard = 0;
  for (int16_t s = 0; audio.read(reinterpret_cast<char*>(&s), sizeof s);) heard += s != 0;
  return heard;
}

// --no-beep starts with the beep off and F8 turns it off or on again, here
// pressed at the columns question, before the first key wait.
TEST(WindowFrontEnd, F8AndNoBeepSilenceTheBeep) {
  struct Case {
    const char* name;
    int display;
    const char* options;
    const char* keysBeforeEnter;
    bool heard;
  };
  for (const Case& c :
       {Case{"beep_f8", 300, "", "key F8\n", false}, Case{"beep_off", 310, "--no-beep", "", false},
        Case{"beep_off_f8", 320, "--no-beep", "key F8\n", true}}) {
    const WindowRun run = PlayInWindow(c.name, c.display, "window-pictures",
                                       std::string("text 40\n") + c.keysBeforeEnter +
                                           "key Return\nkey Space\nline look\nkey Space\nclose\nkey y\n",
                                       "1280x1024", c.options);
    ASSERT_EQ(run.status, 0) << c.name << ": " << std::ifstream(run.dir / "out.txt").rdbuf();
    const size_t heard = SoundHeard(run.dir / "audio.raw");
    if (c.heard)
      EXPECT_GT(heard, 44100u / 10) << c.name;
    else
      EXPECT_EQ(heard, 0u) << c.name;
  }
}

TEST(WindowFrontEnd, DrawsTheTextScreenInEightyColumns) {
  const WindowRun run =
      PlayInWindow("text", 170, "first-steps", "line 80\nline look\ncapture text.ppm\nclose\nkey y\n");
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  // 640x200 dots drawn 1x2, so the screen keeps the 8:5 shape; the window
  // has the text screen's size.
  ExpectCaptures(run, {{"text.ppm", {0, 0, 640, 400}}});
}

std::string ReadAll(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// The run's capture NAME.ppm; an image of no pixels, after a failure, when
// there is none.
Image Captured(const WindowRun& run, const std::string& name) {
  Image image;
  if (!ReadPpm(run.dir / (name + ".ppm"), image)) {
    ADD_FAILURE() << "no capture " << name;
    return {};
  }
  return image;
}

// How many pixels of a rectangle are not black.
bool Holds(const Image& image, int x0, int y0, int w, int h) {
  if (x0 >= 0 && y0 >= 0 && x0 + w <= image.w && y0 + h <= image.h) return true;
  ADD_FAILURE() << "an image of " << image.w << "x" << image.h << " has no " << w << "x" << h << " at " << x0
                << "," << y0;
  return false;
}

int Lit(const Image& image, int x0, int y0, int w, int h) {
  if (!Holds(image, x0, y0, w, h)) return -1;
  int lit = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) lit += image.At(x, y) != 0;
  return lit;
}

// Whether every pixel of a rectangle has the same colour.
bool Uniform(const Image& image, int x0, int y0, int w, int h) {
  if (!Holds(image, x0, y0, w, h)) return false;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (image.At(x, y) != image.At(x0, y0)) return false;
  return true;
}

// Ctrl-Q with play unsaved asks on the bottom row; N goes on with the game,
// which reads the next line (pasted: only the clipboard's first line is
// typed) and the undo keys; Ctrl-Q and Y end it.
TEST(WindowFrontEnd, CtrlQAsksBeforeItEnds) {
  const WindowRun run =
      PlayInWindow("quit", 200, "first-steps",
                   "line 80\nline look\nkey Ctrl+Q\ncapture asking.ppm\nkey n\n"
                   "capture playing.ppm\nclipboard i\\nquit\nkey Ctrl+V\nkey Return\nkey F2\nkey Ctrl+Z\n"
                   "key Ctrl+Q\nkey y\n");
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  // F2 and Ctrl-Z each type the undo command.
  const std::string undo = std::string(yarn::kUndoCommand) + "\n";
  EXPECT_EQ(ReadAll(run.dir / "record.txt"), "80\nlook\ni\n" + undo + undo);
  const Image asking = Captured(run, "asking");
  const Image playing = Captured(run, "playing");
  // The text screen fills the 640x400 window: row 25 is its last 16 lines.
  const int barTop = 24 * 16;
  EXPECT_GT(Lit(asking, 0, barTop, 640, 16), 640 * 16 / 2) << "no question on the bottom row";
  EXPECT_EQ(Lit(playing, 0, barTop, 640, 16), 0) << "the question stayed after N";
}

// The window starts, for the start-up questions on the text screen, at the
// largest whole multiple of 640x400 that fits nine tenths of the desktop, and
// takes the largest multiple of 320x200 when the game goes to 40 columns.
TEST(WindowFrontEnd, TakesTheLargestWholeScaleThatFitsTheDesktop) {
  const struct {
    const char* desktop;
    int textW, textH, graphicsW, graphicsH;
  } cases[] = {{"1920x1080", 1280, 800, 1280, 800},
               {"1280x1024", 640, 400, 960, 600},
               {"800x600", 640, 400, 640, 400}};
  int display = 210;
  for (const auto& c : cases) {
    const WindowRun run =
        PlayInWindow(std::string("size_") + c.desktop, display, "first-steps",
                     "capture text.ppm\nline 40\ncapture graphics.ppm\nclose\nkey y\n", c.desktop);
    display += 10;
    ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
    const Image text = Captured(run, "text");
    const Image graphics = Captured(run, "graphics");
    EXPECT_EQ(text.w, c.textW) << c.desktop;
    EXPECT_EQ(text.h, c.textH) << c.desktop;
    EXPECT_EQ(graphics.w, c.graphicsW) << c.desktop;
    EXPECT_EQ(graphics.h, c.graphicsH) << c.desktop;
  }
}

// A window the player has sized keeps its size when the mode changes.
TEST(WindowFrontEnd, KeepsTheSizeThePlayerGaveIt) {
  const WindowRun sized = PlayInWindow("size_kept", 260, "first-steps",
                                       "resize 700 500\nline 40\ncapture graphics.ppm\nclose\nkey y\n");
  ASSERT_EQ(sized.status, 0) << std::ifstream(sized.dir / "out.txt").rdbuf();
  const Image graphics = Captured(sized, "graphics");
  EXPECT_EQ(graphics.w, 700);
  EXPECT_EQ(graphics.h, 500);
}

// A save that fails keeps the game's reply; the reason shows on the bottom
// rows of the window until the next key. (Nothing can be written in /proc.)
TEST(WindowFrontEnd, ShowsWhyASaveFailed) {
  const WindowRun run =
      PlayInWindow("notice", 250, YARN_BINARY_DIR "/games/demo",
                   "line 80\nline n\nline get tinderbox\nline save\nline a\ncapture notice.ppm\n"
                   "line i\ncapture after.ppm\nclose\nkey y\n",
                   "1280x1024", "--save-dir=/proc");
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  const int barTop = 24 * 16;
  EXPECT_GT(Lit(Captured(run, "notice"), 0, barTop, 640, 16), 640 * 16 / 4) << "no notice on the bottom row";
  EXPECT_EQ(Lit(Captured(run, "after"), 0, barTop, 640, 16), 0) << "the notice stayed after a key";
  EXPECT_EQ(ReadAll(run.dir / "out.txt").find("not saved"), std::string::npos)
      << "the notice went to standard error too";
}

// A key wait shows a cue in the last cell of row 24, gone once a click has
// continued the game; PageUp reads back in place of the picture.
TEST(WindowFrontEnd, ShowsACueAtKeyWaitsContinuesOnAClickAndReadsBack) {
  const WindowRun run = PlayInWindow("cue", 240, "window-pictures",
                                     "line 40\ncapture cue.ppm\nclick\ncapture prompt.ppm\n"
                                     "key PageUp\ncapture reading.ppm\nkey Escape\ncapture back.ppm\n"
                                     "wheel 1\ncapture wheel_up.ppm\nwheel -1\ncapture wheel_down.ppm\n"
                                     "line look\nclose\nkey y\n");
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  // The click was the key of the wait: the next line typed is the command.
  EXPECT_EQ(ReadAll(run.dir / "record.txt"), "40\nlook\n");
  const Image cue = Captured(run, "cue");
  const Image prompt = Captured(run, "prompt");
  const Image reading = Captured(run, "reading");
  const Image back = Captured(run, "back");
  // Scale 3: the cell of row 24, column 40 is 24x24 pixels at 936,552.
  EXPECT_FALSE(Uniform(cue, 936, 552, 24, 24)) << "no cue at the key wait";
  EXPECT_TRUE(Uniform(prompt, 936, 552, 24, 24)) << "the cue stayed at the prompt";
  // Reading back shows the bar on the bottom row, blank on the game's screen;
  // Escape shows the game's screen again exactly.
  EXPECT_TRUE(Uniform(back, 0, 576, 960, 24));
  EXPECT_FALSE(Uniform(reading, 0, 576, 960, 24)) << "no bar on the bottom row";
  EXPECT_NE(Compare(reading, back, {0, 0, back.w, back.h}), "");
  EXPECT_EQ(Compare(prompt, back, {0, 0, back.w, back.h}), "");
  // The wheel reads back too (all the text there is fits one view) and,
  // turned the other way past the newest line, goes back to the game.
  EXPECT_EQ(Compare(Captured(run, "wheel_up"), reading, {0, 0, reading.w, reading.h}), "");
  EXPECT_EQ(Compare(Captured(run, "wheel_down"), back, {0, 0, back.w, back.h}), "");
}

// The demo played with the window's own keys: F1 shows the help, Escape
// leaves the save question unsaved, F2 at the play-again question takes the
// fatal line back, F3 restores and F2 takes that back too; the title names
// the room.
TEST(WindowFrontEnd, HelpUndoAtDeathRestoreAndTheRoomInTheTitle) {
  const fs::path demo = YARN_BINARY_DIR "/games/demo";
  if (!fs::exists(demo / "YRN01A.DAT")) GTEST_SKIP() << "the demo adventure is not built";
  const fs::path saves = fs::path(testing::TempDir()) / ("yarn_window_saves_" + std::to_string(getpid()));
  fs::remove_all(saves);
  const WindowRun run =
      PlayInWindow("keys", 400, demo.string(),
                   "line 80\nline n\nkey F1\nline get tinderbox\nline n\nline e\nline e\ntitle title.txt\n"
                   "line save\nkey Escape\nline save\nline b\nline quickly cross the bridge\nkey F2\n"
                   "key F3\nline b\nkey F2\nclose\nkey y\n",
                   "1280x1024", "--transcript=transcript.txt --save-dir=" + saves.string());
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  EXPECT_EQ(ReadAll(run.dir / "record.txt"),
            "80\nn\n!HELP\nget tinderbox\nn\ne\ne\nsave\n\nsave\nb\nquickly cross the bridge\n!UNDO\n"
            "!RESTORE\nb\n!UNDO\n");
  EXPECT_EQ(ReadAll(run.dir / "title.txt"), "A windy ledge above a deep gorge - demo - Yarnspin\n");
  const std::string transcript = ReadAll(run.dir / "transcript.txt");
  for (const char* said :
       {"UNDO or !UNDO: take back the last line", "F3: restore a saved game",
        "SAVE GAME AREA (A-D) ? \nNot saved.", "play again? ? !UNDO", "Undone: QUICKLY CROSS THE BRIDGE",
        "Which save game area (A-D) ? b", "Undone: !RESTORE"})
    EXPECT_NE(transcript.find(said), std::string::npos) << said << " in\n" << transcript;
  EXPECT_EQ(transcript.find("now loading", transcript.find("now loading") + 1), std::string::npos)
      << "a new game was loaded";
  EXPECT_TRUE(fs::exists(saves / "SAVEGB.DAT"));
  fs::remove_all(saves);
}

// Z says on row 25 that it turned the pictures off, until the next key; the
// game's screen (cleared) has nothing there.
TEST(WindowFrontEnd, ZSaysSoOnTheNoticeRow) {
  const WindowRun run = PlayInWindow("z_notice", 430, "window-pictures",
                                     "line 40\nclick\nline z\ncapture off.ppm\nkey l\ncapture typing.ppm\n"
                                     "close\nkey y\n");
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  // Scale 3: row 25 is the 960x24 pixels from y 576, all of the background
  // colour without a notice.
  EXPECT_FALSE(Uniform(Captured(run, "off"), 0, 576, 960, 24)) << "no notice after Z";
  EXPECT_TRUE(Uniform(Captured(run, "typing"), 0, 576, 960, 24)) << "the notice stayed after a key";
}

// With --scroll the lines follow one another with no key waits, and the text
// window moves up below the picture, which stays as it was at the first
// prompt of a game played with the waits.
TEST(WindowFrontEnd, ScrollKeepsThePictureAndNeverWaits) {
  const WindowRun scrolled = PlayInWindow("scroll", 440, "window-pictures",
                                          "line 40\nline look\nline look\nline look\nline look\n"
                                          "capture scrolled.ppm\nclose\nkey y\n",
                                          "1280x1024", "--scroll");
  ASSERT_EQ(scrolled.status, 0) << std::ifstream(scrolled.dir / "out.txt").rdbuf();
  EXPECT_EQ(ReadAll(scrolled.dir / "record.txt"), "40\nlook\nlook\nlook\nlook\n");
  const WindowRun paged =
      PlayInWindow("paged", 450, "window-pictures", "line 40\nkey Space\ncapture paged.ppm\nclose\nkey y\n");
  ASSERT_EQ(paged.status, 0) << std::ifstream(paged.dir / "out.txt").rdbuf();
  const Image after = Captured(scrolled, "scrolled");
  const Image first = Captured(paged, "paged");
  // Scale 3: the picture is the top 480 of the 600 rows.
  ASSERT_TRUE(Holds(after, 0, 0, 960, 480) && Holds(first, 0, 0, 960, 480));
  int differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 960; ++x) differ += after.At(x, y) != first.At(x, y);
  EXPECT_EQ(differ, 0) << "the text moved over the picture";
}

// Without a sound card (ALSA finds none under the test) the window plays on
// silently: nothing of the sound system reaches standard error.
TEST(WindowFrontEnd, PlaysQuietlyWithoutASoundCard) {
  const WindowRun run = PlayInWindow("no_sound", 420, "first-steps", "line 80\nline look\nclose\nkey y\n",
                                     "1280x1024", "", "SDL_AUDIODRIVER=alsa");
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  EXPECT_EQ(ReadAll(run.dir / "out.txt"), "");
}

// With no game named the window offers the shelf: two games put there by
// yarnkit install, by name; the one chosen is played.
TEST(WindowFrontEnd, OffersTheShelfWithNoGameNamed) {
  const fs::path data = fs::path(testing::TempDir()) / ("yarn_shelf_data_" + std::to_string(getpid()));
  fs::remove_all(data);
  for (const char* name : {"first", "second"}) {
    fs::create_directories(data / "src" / name);
    fs::copy_file(YARN_SOURCE_DIR "/tests/games/first-steps/YRN01A.DAT", data / "src" / name / "YRN01A.DAT");
    const std::string install = "XDG_DATA_HOME='" + data.string() +
                                "' '" YARN_BINARY_DIR "/yarnkit' install '" + (data / "src" / name).string() +
                                "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << name;
  }
  // The shelf lists the demo (when built) before the player's games.
  const bool demo = fs::exists(YARN_BINARY_DIR "/games/demo/YRN01A.DAT");
  const WindowRun run = PlayInWindow(
      "shelf", 410, "", std::string("line ") + (demo ? "3" : "2") + "\nline 80\nline look\nclose\nkey y\n",
      "1280x1024", "--transcript=transcript.txt", "XDG_DATA_HOME='" + data.string() + "'");
  ASSERT_EQ(run.status, 0) << std::ifstream(run.dir / "out.txt").rdbuf();
  const std::string transcript = ReadAll(run.dir / "transcript.txt");
  EXPECT_NE(transcript.find("How many columns(40/80)? 80"), std::string::npos) << transcript;
  EXPECT_EQ(ReadAll(run.dir / "record.txt"), "80\nlook\n");
  fs::remove_all(data);
}

}  // namespace

#endif  // YARN_XVFB_RUN
