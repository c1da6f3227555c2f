// Picture selection and loading: which picture files to show for the room,
// its overlays and the scenes; loading a file's body into the picture buffer;
// the light test before drawing; and the stale-picture mark.
// In 80 columns nothing is loaded or drawn, and only FLAG_PICTURE_STALE is
// kept up to date.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "pictures/pictures.h"
#include "platform/video_layout.h"
#include "text/output.h"
#include "text/room.h"
#include "util/int16.h"

namespace yarn {
namespace {

// The scan lines of text rows 1 to 20, in each half of the graphics memory.
constexpr int kPictureAreaBytes = (kWindowTop - 1) * kCellPixels / 2 * kLineBytes;

// Reads PictureName + ".PAK" into PictureBuffer; false when the file is
// missing, has no file mark, ends before its body does, or holds a body that
// is too short to draw or longer than the buffer.
bool ReadPictureFile(Interpreter& in) {
  PictureState& p = in.pictures;
  std::string fileName = p.PictureName;  // short enough to stay off the heap
  fileName += ".PAK";
  std::string& file = in.FileText;
  if (!in.files.ReadFile(fileName, file)) return false;
  if (file.size() < kPictureFileHeaderBytes || static_cast<uint8_t>(file[0]) != kPictureFileMark)
    return false;
  const size_t n = static_cast<uint8_t>(file[5]) | (static_cast<uint8_t>(file[6]) << 8);
  if (n < kPictureBodyHeaderBytes || n > kMaxPictureBodyBytes || file.size() - kPictureFileHeaderBytes < n)
    return false;
  std::memcpy(p.PictureBuffer.Change(0, n).data(), file.data() + kPictureFileHeaderBytes, n);
  return true;
}

void LoadAndDraw(Interpreter& in) {
  LoadPicture(in);
  DrawPicture(in);
}

}  // namespace

void SetPictureName(Interpreter& in, char letter, int number) {
  // The last three characters of the number text of number + 1000: 7 gives
  // "007", 123 gives "123".
  std::string& name = in.pictures.PictureName;
  name.clear();
  name.push_back(letter);
  AppendNumberText(name, Wrap16(number + 1000));
  if (name.size() > 4) name.erase(1, name.size() - 4);
}

void LoadPicture(Interpreter& in) {
  PictureState& p = in.pictures;
  if (p.PictureName == p.LoadedPictureName || !in.PicturesOn()) return;
  // The name is kept also when the load fails, so a missing file is not
  // looked for again until another picture has been loaded.
  p.LoadedPictureName = p.PictureName;
  if (!ReadPictureFile(in)) p.SetBufferWord(0, 0);
}

void DrawPicture(Interpreter& in) {
  if (in.pictures.BufferWord(0) == 0 || !in.PicturesOn() || !in.settings.GraphicsMode) return;
  if (!RoomIsLit(in)) {
    ClearPictureArea(in);
    return;
  }
  const PictureState& pictures = in.pictures;  // read, not changed
  DecodePicture(pictures.PictureBuffer.Values(), in.screen, &in.decodeMemo);
}

void ClearPictureArea(Interpreter& in) {
  if (!in.settings.GraphicsMode) return;
  std::fill_n(in.screen.ChangeVideo(0, kPictureAreaBytes).begin(), kPictureAreaBytes, uint8_t{0});
  std::fill_n(in.screen.ChangeVideo(kOddHalf, kPictureAreaBytes).begin() + kOddHalf, kPictureAreaBytes,
              uint8_t{0});
  in.screen.Touch();
}

void ShowRoomPicture(Interpreter& in) {
  if (!in.settings.GraphicsMode) return;
  const int16_t room = in.Var(VAR_ROOM);
  // A room outside the table has no picture of its own; its overlays still apply.
  if (in.world.ValidRoom(room)) {
    SetPictureName(in, 'R', in.world.state.RoomTable[static_cast<size_t>(room)][ROOM_PICTURE]);
    LoadPicture(in);
    // Blank what the room picture does not cover; a room picture that failed
    // to load leaves the old picture on screen.
    if (in.pictures.BufferWord(0) != 0 && in.PicturesOn()) ClearPictureArea(in);
    DrawPicture(in);
  }
  const auto& state = in.world.state;
  for (int i = 0; i <= in.world.LastOverlay(); ++i) {
    const PictureOverlay& overlay = in.world.db.PictureOverlays[static_cast<size_t>(i)];
    if (overlay.room != room || !in.world.ValidItem(overlay.item)) continue;
    if (state.ItemLocation[static_cast<size_t>(overlay.item)] != room) continue;
    SetPictureName(in, 'B', overlay.picture);
    LoadAndDraw(in);
  }
  in.Flag(FLAG_PICTURE_STALE) = kFalse;
}

void CheckOverlayChange(Interpreter& in, int16_t item) {
  if (in.Flag(FLAG_PICTURE_STALE) != 0) return;
  const int16_t room = in.Var(VAR_ROOM);
  for (int i = 0; i <= in.world.LastOverlay(); ++i) {
    const PictureOverlay& overlay = in.world.db.PictureOverlays[static_cast<size_t>(i)];
    if (overlay.item == item && overlay.room == room) {
      in.Flag(FLAG_PICTURE_STALE) = kTrue;
      return;
    }
  }
}

void ShowScenePicture(Interpreter& in, int number) {
  SetPictureName(in, 'S', number);
  LoadPicture(in);
}

}  // namespace yarn
