// Tests of writing a world back as a database text.
#include "world/writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/text_helpers.h"
#include "world/loader.h"

namespace yarn {
namespace {

using test::ReadSourceFile;

// Every table in use, with the texts that need care: commas, blanks at the
// ends, a line end inside, a double quote, an empty text, 255 characters.
World RichWorld() {
  World w;
  DatabaseHeader& h = w.db.header;
  // The ends must agree with the tables filled below: 3 for four items, 7 for eight messages, 2
  // for three rooms, and -1 for no substitutions. The comma in the id makes it a text that has to
  // be quoted.
  h = {"LARK, the id", 3, 40, 4, 3, 2, 5, 1, 7, 2, 210, 1, 1, 14, 15, -1, 17, 1, 2};
  // Gives words of both signs, from -100 at index 0 to 180 at index 40.
  for (int i = 0; i <= h.MaxActionWord; ++i)
    w.db.ActionTable[static_cast<size_t>(i)] = static_cast<int16_t>(i * 7 - 100);
  // The two limits of a 16-bit number. They have to be set after the loop, which would overwrite
  // them.
  w.db.ActionTable[3] = -32768;
  w.db.ActionTable[4] = 32767;
  w.db.VerbWords = {",,", ",TAKE,GET,", ",DROP,", ",LOOK,L,"};
  w.db.NounWords = {",,", ",LAMP,", ",BOOK,", ",NORTH,N,", ",SOUTH,S,"};
  w.state.RoomTable[0] = {0, 0, 0, 0, 0, 0, 0, 0};
  w.state.RoomTable[1] = {2, 0, 0, 0, 0, 0, 128, 1};
  w.state.RoomTable[2] = {0, 1, -1, 0, 0, 0, 129, 999};
  // The order matters to the last test, which replaces entry 5 and expects entry 6 to stay empty.
  // The final text has 255 characters, the most a field keeps when read.
  w.db.Messages = {"YOU",
                   "Taken, then.",
                   " leading blank",
                   "trailing blank ",
                   "two\r\nlines",
                   "She said `hi` and \"bye\"",
                   "",
                   std::string(255, 'm')};
  w.db.ItemName = {" spaced lamp", "old book", "say \"x\"", ""};
  w.state.ItemLocation = {1, -1, 0, 2};
  w.db.ItemNoun = {1, 2, 0, 3};
  w.state.ItemFlags = {2, 0, -1, 255};
  w.db.AdverbWords = {",,", ",QUICKLY,"};
  w.db.PrepositionWords = {",,", ",IN,INTO,"};
  w.db.PictureOverlays[0] = {1, 0, 5};
  w.db.PictureOverlays[1] = {2, 3, 999};
  w.db.SpareValues = {-1, 0, 12345};
  w.db.DirectionNames = {"north", "south", "east", "west", "up", "down"};
  return w;
}

// Writes the world, parses the text into a fresh one and compares the two. If the text does not
// parse, the helper returns at once, since comparing half-filled tables would only add noise.
void ExpectRoundTrip(const World& original) {
  World parsed;
  DatabaseError error;
  ASSERT_TRUE(ParseDatabase(WriteDatabase(original), parsed, error)) << error.Text();
  // Table by table, so that a failure names the table.
  const AdventureDatabase& a = parsed.db;
  const AdventureDatabase& b = original.db;
  EXPECT_TRUE(a.header == b.header);
  EXPECT_TRUE(a.ActionTable == b.ActionTable);
  EXPECT_EQ(a.VerbWords, b.VerbWords);
  EXPECT_EQ(a.NounWords, b.NounWords);
  EXPECT_EQ(a.Messages, b.Messages);
  EXPECT_EQ(a.ItemName, b.ItemName);
  EXPECT_EQ(a.ItemNoun, b.ItemNoun);
  EXPECT_EQ(a.AdverbWords, b.AdverbWords);
  EXPECT_EQ(a.PrepositionWords, b.PrepositionWords);
  EXPECT_EQ(a.SubstitutionList, b.SubstitutionList);
  EXPECT_TRUE(a.PictureOverlays == b.PictureOverlays);
  EXPECT_EQ(a.SpareValues, b.SpareValues);
  EXPECT_EQ(a.DirectionNames, b.DirectionNames);
  EXPECT_TRUE(parsed.state.RoomTable == original.state.RoomTable);
  EXPECT_EQ(parsed.state.ItemLocation, original.state.ItemLocation);
  EXPECT_EQ(parsed.state.ItemFlags, original.state.ItemFlags);
  // Comes last and covers what has no line of its own above, such as the state's Vars; a failure
  // here alone points to such a member.
  EXPECT_TRUE(parsed.db == original.db && parsed.state == original.state);
}

TEST(WriterTest, ParsingTheWrittenTextGivesTheSameWorld) {
  ExpectRoundTrip(RichWorld());

  World firstSteps;
  DatabaseError error;
  const std::string text = ReadSourceFile("tests/games/first-steps/YRN01A.DAT");
  ASSERT_TRUE(ParseDatabase(text, firstSteps, error)) << error.Text();
  // Runs on a database that came from a file, in addition to the one built by hand above.
  ExpectRoundTrip(firstSteps);
  // Laid out like the hand-written file, byte for byte.
  EXPECT_EQ(WriteDatabase(firstSteps), text);
}

TEST(WriterTest, WritesRecordsOneALine) {
  const std::string text = WriteDatabase(RichWorld());
  // Each piece shows one choice of the writer. The lamp is quoted to keep its leading blank, while
  // say "x" goes out bare, because a double quote inside a quoted text would end it. Item 2 then
  // adds its location 0, noun 0 and flags -1 on the same line. Overlays and spare values are
  // written three to a line.
  for (const char* line : {"\"LARK, the id\"\r\n3,40,4,3,2,5,1,7,2,210,1,1,14,15,-1,17,1,2\r\n",
                           "\r\n\" spaced lamp\",1,1,2\r\n", "\r\nsay \"x\",0,0,-1\r\n",
                           "\r\nShe said `hi` and \"bye\"\r\n", "\r\n1,0,5\r\n2,3,999\r\n-1,0,12345\r\n"}) {
    // The line ends at both sides of a piece tie it to whole lines, so a record run together with
    // its neighbour is not found.
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(text.ends_with("\r\n"));
}

TEST(WriterTest, CanWriteTextRefusesWhatNoFieldReadsBack) {
  struct Case {
    std::string text;
    bool writable;
  };
  using namespace std::string_literals;
  // A text can be written in two ways. Quoted, it may hold commas, line ends and outer blanks but
  // no double quote; bare, it may hold a quote, but not at its start, and it ends at a comma or
  // line end and loses its outer blanks. The refused texts with quotes need something from both.
  // The other two fail either way, as reading drops NULs and keeps 255 characters.
  const Case cases[] = {
      {"", true},
      {" any, text\r\nwithout quotes ", true},
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {"nul\0inside"s, false},
      {"a \"quote\" alone", true},
      {"a \"quote\", comma", false},
      {"a \"quote\"\r\nline", false},
      {"a \"quote\"\nfeed", false},
      {" \"lead", false},
      {"trail\" ", false},
      {"\"starts", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanWriteText(c.text), c.writable) << c.text;

  // A refused text is written as near as it can be, and the file still loads.
  World w = RichWorld();
  // Holds both a quote and a comma, so neither form fits. The double quotes are expected back as
  // backquotes, which lets the comma survive.
  w.db.Messages[5] = "bad \"one\", here";
  World parsed;
  DatabaseError error;
  ASSERT_TRUE(ParseDatabase(WriteDatabase(w), parsed, error)) << error.Text();
  EXPECT_EQ(parsed.db.Messages[5], "bad `one`, here");
  // The entry after the refused text is still the empty one, so no part of that text was read as a
  // field of its own.
  EXPECT_EQ(parsed.db.Messages[6], "");
}

}  // namespace
}  // namespace yarn
