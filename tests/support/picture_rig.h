#pragma once
// A world with room and overlay pictures for the tests of picture selection
// and of the special functions that show and cache pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/interpreter.h"
#include "support/picture_bodies.h"
#include "support/scripted_platform.h"

namespace yarn::test {

inline constexpr uint8_t kOld = 0xEE;  // what was on screen before

// Room 2 shows R007 with overlays B012 (item 1, lying there) and B013 (item 2,
// carried); room 3 shows R008 with B014 for item 1. Each picture fills a few
// bytes of the even half with its own value.
class PicturesTest : public ::testing::Test {
 protected:
  explicit PicturesTest(int columns = 40) : rig(columns) {
    auto& h = in().world.db.header;
    h.MaxRoom = 5;
    h.MaxItem = 3;
    h.MaxPictureOverlay = 2;
    auto& state = in().world.state;
    state.RoomTable[2][ROOM_PICTURE] = 7;
    state.RoomTable[3][ROOM_PICTURE] = 8;
    in().world.db.PictureOverlays[0] = {2, 1, 12};
    in().world.db.PictureOverlays[1] = {2, 2, 13};
    in().world.db.PictureOverlays[2] = {3, 1, 14};
    state.ItemLocation[1] = 2;
    state.ItemLocation[2] = ITEM_CARRIED;
    in().Var(VAR_ROOM) = 2;
    in().Flag(FLAG_PICTURES_ON) = in().settings.GraphicsMode ? kTrue : kFalse;
    auto& files = rig.files.files;
    files["R007.PAK"] = FillPak(0, 4, 0x11);
    files["R008.PAK"] = FillPak(0, 4, 0x44);
    files["B012.PAK"] = FillPak(10, 2, 0x22);
    files["B013.PAK"] = FillPak(20, 2, 0x33);
    files["S001.PAK"] = FillPak(30, 2, 0x66);
    files["S002.PAK"] = FillPak(40, 2, 0x77);
    rig.screen.Video().fill(kOld);
  }
  Interpreter& in() { return *rig; }
  uint8_t At(int offset) { return rig.screen.Video()[static_cast<size_t>(offset)]; }
  bool Unchanged() {
    const auto& v = rig.screen.Video();
    return std::all_of(v.begin(), v.end(), [](uint8_t b) { return b == kOld; });
  }

  test::Rig rig;
};

}  // namespace yarn::test
