// The special functions of the picture action: the restore dialogue, the
// picture cache (pictures copied into memory and shown again without reading
// their files), single room and overlay pictures, a key wait, and the
// exchange of an item's flags with a variable.
//
// The cache holds up to 21 pictures in 6001 words, one after another; a
// picture takes floor(L / 2) + 2 words for its length word L. A picture that
// would not fit, or a number that was never cached, does nothing.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/engine_error.h"
#include "pictures/pictures.h"
#include "play/interpreter.h"
#include "save/save.h"
#include "text/output.h"
#include "util/int16.h"

namespace yarn {
namespace {

constexpr int kBufferWords = kPictureBufferBytes / 2;

// Words 0..m of a picture, m from its length word.
int LastWordOf(uint16_t lengthWord) {
  return lengthWord / 2 + 1;
}

int16_t VarArgument(Interpreter& in, int16_t x) {
  if (!World::ValidVar(x)) EngineError(in, "variable " + std::to_string(x));
  return in.Var(x);
}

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

}  // namespace

void RunSpecialFunction(Interpreter& in, int16_t function, int16_t x, int16_t xItem) {
  switch (function) {
    case 1:
      RestoreDialogue(in);
      break;
    case 2:
      ShowScenePicture(in, VarArgument(in, x));
      AddToPictureCache(in);
      break;
    case 3:
      in.pictures.PictureCacheFill = 0;
      in.pictures.PictureCacheCount = 0;
      break;
    case 4:
      ShowCachedPicture(in, VarArgument(in, x));
      break;
    case 5:
      ShowScenePicture(in, x);
      DrawPicture(in);
      break;
    case 6:
      HitAnyKey(in);
      break;
    case 7:
    case 10:
    case 8:
    case 11: {
      const int position = VarArgument(in, x);
      const bool overlay = function == 7 || function == 10;
      if (!(overlay ? NameOverlayPicture(in, position) : NameRoomPicture(in, position))) break;
      LoadPicture(in);
      if (function <= 8)
        DrawPicture(in);
      else
        AddToPictureCache(in);
      break;
    }
    case 9:
      if (!in.world.ValidItem(xItem)) EngineError(in, "item " + std::to_string(xItem));
      std::swap(in.world.state.ItemFlags[static_cast<size_t>(xItem)], in.Var(VAR_FLAGS_SWAP));
      break;
    default:
      break;
  }
}

}  // namespace yarn
