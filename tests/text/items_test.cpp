// Tests of the item lists and articles.
#include "text/items.h"

#include <gtest/gtest.h>

#include "text/output.h"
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

// Without the printer echo the list goes out as one text; with it, one
// message an item. The tape and the cursor must be the same either way, from
// every column of a middle row and of the last rows, with headers that take
// back the full stop before them or hold odd blanks, and with item names that
// begin with blanks or with a blank and backslashes, or are words long enough
// to be broken over rows.
TEST(ListItems, OneTextShowsWhatTheMessagesOneByOneShow) {
  const char* const headers[] = {"I'm carrying", "\\, and I see here", "  odd  header ", ""};
  for (int columns : {40, 80}) {
    for (int row : {3, 23, 24}) {
      for (const char* header : headers) {
        // The knife as it is, after blanks, after a blank and backslashes
        // (which take back cells), and as words that may be broken over rows.
        const std::string names[] = {"knife", "   knife", " \\\\knife",
                                     std::string(static_cast<size_t>(columns - 3), 'k'),
                                     std::string(static_cast<size_t>(columns), 'k')};
        for (const std::string& name : names) {
          for (int column = 1; column <= columns; ++column) {
            std::string shown[2];
            Cursor cursor[2];
            for (int echo = 0; echo < 2; ++echo) {
              ListRig rig(columns);
              rig.Place({-1, -1, -1, -1});
              rig->world.db.ItemName[2] = name;
              rig.screen.MoveTo(row, column);
              rig->PrinterEcho = echo == 1;
              Print(*rig, "Here.");
              ListItems(*rig, header, ITEM_CARRIED);
              cursor[echo] = CursorOf(rig.screen);
              shown[echo] = rig.Finish();
            }
            SCOPED_TRACE(testing::Message()
                         << columns << " columns from " << (Cursor{row, column}) << ", header \"" << header
                         << "\", the knife named \"" << name << "\"");
            ASSERT_EQ(shown[0], shown[1]);
            ASSERT_EQ(cursor[0], cursor[1]);
          }
        }
      }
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
