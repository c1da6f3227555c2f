// Tests of the item lists and articles.
#include "text/items.h"

#include <gtest/gtest.h>

#include "text/text_fixture.h"

namespace yarn {
namespace {

using test::Cursor;
using test::CursorOf;
using test::Rig;
using test::Trimmed;

// Checks the choice between "a" and "an", and the sentence that lists the items at one location.
// The article is tested on plain strings, the sentence on a ListRig, where Place sets the
// locations from which ListItems makes its choice. The returned count, the row on the screen and
// the cursor must then agree.
TEST(AppendWithArticle, ChoosesTheArticleByTheFirstCharacter) {
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {
      {"lamp", "a lamp"},      {"egg", "an egg"},           {"Apple", "an Apple"},
      {"orange", "an orange"}, {"Umbrella", "an Umbrella"}, {" some water", "some water"},
      {"*star", "a *star"},    {"7 coins", "a 7 coins"},    {"", "a "},
  };
  for (const Case& c : cases) {
    // The bracket stands for text already in the string, which the function must keep and add to.
    std::string out = "[";
    AppendWithArticle(out, c.name);
    EXPECT_EQ(out, std::string("[") + c.result) << c.name;
  }
}

struct ListRig : Rig {
  explicit ListRig(int columns) : Rig(columns) {
    World& w = in->world;
    w.db.header.MaxItem = 3;
    w.db.ItemName[0] = "lamp";
    w.db.ItemName[1] = "egg";
    w.db.ItemName[2] = "knife";
    w.db.ItemName[3] = " some water";
  }
  void Place(std::array<int16_t, 4> locations) {
    for (size_t i = 0; i < locations.size(); ++i) in->world.state.ItemLocation[i] = locations[i];
  }
};

TEST(ListItems, OneSentenceWithArticlesCommasAndTheLastAnd) {
  struct Case {
    // A -1 stands for ITEM_CARRIED. In the last case only items 1 and 3 are at location 4, so the
    // egg and the water are listed.
    std::array<int16_t, 4> locations;
    int16_t location;
    int count;
    const char* shown;
  } cases[] = {
      {{5, 5, 5, 5}, ITEM_CARRIED, 0, ""},
      {{-1, 5, 5, 5}, ITEM_CARRIED, 1, "I'm carrying a lamp."},
      {{-1, -1, 5, 5}, ITEM_CARRIED, 2, "I'm carrying a lamp, and an egg."},
      {{-1, -1, -1, 5}, ITEM_CARRIED, 3, "I'm carrying a lamp, an egg, and a knife."},
      {{-1, 4, 0, 4}, 4, 2, "I'm carrying an egg, and some water."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ListRig rig(80);
    rig.Place(c.locations);
    rig->PrinterEcho = true;
    EXPECT_EQ(ListItems(*rig, "I'm carrying", c.location), c.count);
    EXPECT_EQ(Trimmed(rig.screen, 1), c.shown);
    if (c.count == 0) {
      // Without a match not even the opening words are printed.
      EXPECT_EQ(CursorOf(rig.screen), (Cursor{1, 1}));
      EXPECT_EQ(rig.printer.text, "");
    } else {
      // The line is not ended: the cursor stands after the full stop's blank.
      EXPECT_EQ(CursorOf(rig.screen), (Cursor{1, static_cast<int>(std::string(c.shown).size()) + 2}));
    }
  }
}

TEST(ListItems, BreaksBetweenWordsEvenBetweenArticleAndName) {
  ListRig rig(40);
  // Up to the last "a" the sentence takes 34 columns; a blank and "knife." would bring it to 41,
  // one more than the row has.
  rig.Place({-1, -1, -1, 5});
  ListItems(*rig, "I'm carrying", ITEM_CARRIED);
  EXPECT_EQ(Trimmed(rig.screen, 1), "I'm carrying a lamp, an egg, and a");
  EXPECT_EQ(Trimmed(rig.screen, 2), "knife.");
}

}  // namespace
}  // namespace yarn
