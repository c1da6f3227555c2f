// The picture cache (pictures copied into memory and shown again without
// reading their files) and the naming of single room and overlay pictures by
// their table positions.
//
// The cache holds up to 21 pictures in 6001 words, one after another; a
// picture takes floor(L / 2) + 2 words for its length word L. A picture that
// would not fit, or a number that was never cached, does nothing.
#include <algorithm>
#include <string>

#include "core/interpreter.h"
#include "pictures/pictures.h"
#include "util/int16.h"

namespace yarn {
namespace {

constexpr int kBufferWords = kPictureBufferBytes / 2;

// Words 0..m of a picture, m from its length word.
int LastWordOf(uint16_t lengthWord) {
  return lengthWord / 2 + 1;
}

}  // namespace

void AddToPictureCache(Interpreter& in) {
  PictureState& p = in.pictures;
  const int m = LastWordOf(p.BufferWord(0));
  if (p.PictureCacheCount >= kPictureCacheStarts || p.PictureCacheFill + m + 1 > kPictureCacheWords) return;
  p.PictureCacheStart[static_cast<size_t>(p.PictureCacheCount)] = static_cast<int16_t>(p.PictureCacheFill);
  ++p.PictureCacheCount;
  // A length word may count a few words past the buffer's end; those are
  // cached as 0 rather than read from outside it.
  for (int w = 0; w <= m; ++w)
    p.PictureCache[static_cast<size_t>(p.PictureCacheFill + w)] = w < kBufferWords ? p.BufferWord(w) : 0;
  p.PictureCacheFill += m + 1;
  if (in.settings.DebugLevel != 0) {
    std::string text;  // a number and a blank: short enough to stay off the heap
    AppendNumberText(text, p.PictureCacheFill);
    text.push_back(' ');
    in.screen.Write(text);
  }
}

void ShowCachedPicture(Interpreter& in, int number) {
  PictureState& p = in.pictures;
  if (number < 0 || number >= p.PictureCacheCount) return;
  const int s = p.PictureCacheStart[static_cast<size_t>(number)];
  const int m = LastWordOf(p.PictureCache[static_cast<size_t>(s)]);
  for (int w = 0; w <= m && w < kBufferWords && s + w < kPictureCacheWords; ++w)
    p.SetBufferWord(w, p.PictureCache[static_cast<size_t>(s + w)]);
  // The buffer no longer holds a file's picture, so the next load reads its file.
  p.LoadedPictureName.clear();
  DrawPicture(in);
}

// Functions 7, 8, 10 and 11 count their entries from 1; false when the entry
// is outside its table (nothing is then loaded).
bool NameOverlayPicture(Interpreter& in, int position) {
  const int index = position - 1;
  if (index < 0 || index > in.world.header().MaxPictureOverlay || index >= kOverlayCapacity) return false;
  SetPictureName(in, 'B', in.world.db.PictureOverlays[static_cast<size_t>(index)].picture);
  return true;
}

bool NameRoomPicture(Interpreter& in, int position) {
  const int room = position - 1;
  if (!in.world.ValidRoom(room)) return false;
  SetPictureName(in, 'R', in.world.state.RoomTable[static_cast<size_t>(room)][ROOM_PICTURE]);
  return true;
}

}  // namespace yarn
