// The special functions of the picture action (opcode 110): the restore
// dialogue, the picture cache, single room and overlay pictures, a key wait,
// and the exchange of an item's flags with a variable.
#include "engine/special_functions.h"

#include <string>
#include <utility>

#include "core/interpreter.h"
#include "engine/references.h"
#include "pictures/pictures.h"
#include "save/save.h"
#include "text/output.h"

namespace yarn {
void RunSpecialFunction(Interpreter& in, int16_t function, int16_t x, int16_t xItem) {
  switch (function) {
    case 1:
      RestoreDialogue(in);
      break;
    case 2:
      ShowScenePicture(in, VarAt(in, x));
      AddToPictureCache(in);
      break;
    case 3:
      in.pictures.PictureCacheFill = 0;
      in.pictures.PictureCacheCount = 0;
      break;
    case 4:
      ShowCachedPicture(in, VarAt(in, x));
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
      const int position = VarAt(in, x);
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
      std::swap(ItemFlagsAt(in, xItem), in.Var(VAR_FLAGS_SWAP));
      break;
    default:
      break;
  }
}

}  // namespace yarn
