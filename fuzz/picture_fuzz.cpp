// A picture file of any content, loaded and drawn the ways a game can draw
// it: as the room picture with an overlay, through the picture cache, and
// its bytes handed straight to the decoder as a body of their own length.
// Whatever the file holds, nothing is read or written outside the picture
// buffer, the cache and the graphics memory.
#include <cstdint>
#include <span>
#include <string>

#include "engine/special_functions.h"
#include "fuzz_platform.h"
#include "pictures/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yarn;
  fuzz::FuzzPlatform rig("");
  rig.Columns(40);
  Interpreter& in = *rig.in;
  const std::string file(reinterpret_cast<const char*>(data), size);
  rig.files.files["R000.PAK"] = file;
  rig.files.files["B000.PAK"] = file;

  // One room with its picture 0 and one item in it with overlay picture 0.
  DatabaseHeader& h = in.world.db.header;
  h.MaxRoom = 0;
  h.MaxItem = 0;
  h.MaxPictureOverlay = 0;
  in.world.db.PictureOverlays[0] = {0, 0, 0};
  in.Flag(FLAG_PICTURES_ON) = kTrue;

  ShowRoomPicture(in);
  // Cached as room picture 1 (counted from 1) and as overlay 1, then shown
  // from the cache.
  in.Var(1) = 1;
  in.Var(2) = 0;
  RunSpecialFunction(in, 11, 1, 1);
  RunSpecialFunction(in, 10, 1, 1);
  RunSpecialFunction(in, 4, 2, 2);
  in.Var(2) = 1;
  RunSpecialFunction(in, 4, 2, 2);

  DecodePicture(std::span<const uint8_t>(data, size), in.screen);
  return 0;
}
