// The language server at the protocol level: each request on a small game
// split over two files, the diagnostics as the text changes, the framing and
// the lifecycle (a request before initialize, an unknown method, shutdown
// and exit).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "yarnkit/json.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/language_server.h"

namespace yarnkit::test {
namespace {

const char* const kMain = R"(game "T"
message 0: you "YOU"
verb n
include "rooms.yarn"
on n if in_room hall do goto cellar; say dark_msg; look
on look do look
verb look
)";
const char* const kRooms = R"(room hall "*A hall with a ½ door"
  north cellar
room cellar "damp cellar"
item lamp "brass lamp" at hall
message dark_msg "It is dark."
)";

// A parse failure is recorded but does not stop the test; the caller then goes on with whatever j
// holds.
Json Parsed(const std::string& text) {
  Json j;
  EXPECT_TRUE(Json::Parse(text, j)) << text;
  return j;
}

using Disk = std::map<std::string, std::string>;

// Drives a server in memory, without framing. The constructor sends initialize, which takes id 1,
// because requests before it are refused; a test can therefore start with its own messages.
struct Session {
  LanguageServer server;
  int next = 1;
  explicit Session(const std::map<std::string, std::string>& disk, const std::string& library = "")
      : server(Input(disk, library)) {
    Request("initialize", Parsed("{}"));
  }
  static CompileInput Input(std::map<std::string, std::string> disk, const std::string& library) {
    CompileInput input;
    input.library = library;
    // The map is captured by copy: tests pass a temporary Disk, and the server calls this reader
    // long after that temporary is gone.
    input.read = [disk](const std::string& path, std::string& text, std::string& error) {
      auto it = disk.find(path);
      if (it == disk.end()) {
        error = path + ": no such file";
        return false;
      }
      text = it->second;
      return true;
    };
    return input;
  }
  // Returns all that one message caused, responses and server notifications alike, in the order
  // the server produced them.
  std::vector<Json> Send(const Json& message) {
    std::vector<Json> out;
    server.Handle(message, out);
    return out;
  }
  // Expects exactly one message back, carrying the id just sent, so a request that also published
  // diagnostics would fail here. Ids count up, so an answer to an earlier request cannot pass for
  // this one.
  Json Request(const std::string& method, Json params) {
    const int id = next++;
    const std::vector<Json> out = Send(Json::Object()
                                           .Set("jsonrpc", "2.0")
                                           .Set("id", id)
                                           .Set("method", method)
                                           .Set("params", std::move(params)));
    EXPECT_EQ(out.size(), 1u);
    // back() on an empty vector is undefined, so a missing answer, already recorded as a failure,
    // yields a default Json instead.
    if (out.empty()) return Json();
    EXPECT_EQ(out.back()["id"].AsInt(), id);
    return out.back();
  }
  // Without an id the message is a notification, which gets no response; what comes back is what
  // the server sends by itself, such as publishDiagnostics.
  std::vector<Json> Notify(const std::string& method, Json params) {
    return Send(Json::Object().Set("jsonrpc", "2.0").Set("method", method).Set("params", std::move(params)));
  }
  std::vector<Json> Open(const std::string& uri, const std::string& text) {
    return Notify("textDocument/didOpen",
                  Json::Object().Set("textDocument", Json::Object().Set("uri", uri).Set("text", text)));
  }
  // Line and character count from 0, as the protocol has it. The context matters to references,
  // where includeDeclaration puts the declaration among the results; the other methods are sent it
  // too.
  Json At(const std::string& method, const std::string& uri, int line, int character) {
    return Request(method, Json::Object()
                               .Set("textDocument", Json::Object().Set("uri", uri))
                               .Set("position", Json::Object().Set("line", line).Set("character", character))
                               .Set("context", Json::Object().Set("includeDeclaration", true)));
  }
};

// "uri:line:character" of each location.
std::vector<std::string> Places(const Json& locations) {
  std::vector<std::string> places;
  for (const Json& l : locations.Items()) {
    const std::string& uri = l["uri"].AsString();
    places.push_back(uri.substr(uri.find_last_of('/') + 1) + ":" +
                     std::to_string(l["range"]["start"]["line"].AsInt()) + ":" +
                     std::to_string(l["range"]["start"]["character"].AsInt()));
  }
  return places;
}

// The path in the URI decides where includes are looked up: "rooms.yarn" included from here is
// /game/rooms.yarn, the key the tests put on their Disk.
const std::string kMainUri = "file:///game/main.yarn";
const std::string kRoomsUri = "file:///game/rooms.yarn";

TEST(YarnkitLsp, DiagnosticsFollowTheTextAndNameTheIncludedFile) {
  // Only the included file is on the disk; the main file's text reaches the server through didOpen
  // alone.
  Session s(Disk{{"/game/rooms.yarn", kRooms}});
  std::vector<Json> out = s.Open(kMainUri, kMain);
  // One publication for each file of the game, none with a finding.
  ASSERT_EQ(out.size(), 2u);
  for (const Json& n : out) {
    EXPECT_EQ(n["method"].AsString(), "textDocument/publishDiagnostics");
    EXPECT_EQ(n["params"]["diagnostics"].Items().size(), 0u) << n.Write();
  }
  // A typing mistake in the main file, and one in the included file opened
  // in the editor (its text is the editor's, not the disk's).
  std::string broken = kMain;
  broken.replace(broken.find("goto cellar"), 11, "goto celar");
  // The change carries no range, so its text replaces the whole document.
  out = s.Notify("textDocument/didChange",
                 Json::Object()
                     .Set("textDocument", Json::Object().Set("uri", kMainUri))
                     .Set("contentChanges", Json::Array().Push(Json::Object().Set("text", broken))));
  ASSERT_EQ(out.size(), 2u);
  // The order of the two publications is not fixed, so the main file's is picked by its URI.
  const Json& mainDiagnostics = out[0]["params"]["uri"].AsString() == kMainUri ? out[0] : out[1];
  ASSERT_EQ(mainDiagnostics["params"]["diagnostics"].Items().size(), 1u);
  const Json& d = mainDiagnostics["params"]["diagnostics"].Items()[0];
  EXPECT_EQ(d["message"].AsString(), "unknown room 'celar': did you mean 'cellar'?");
  EXPECT_EQ(d["severity"].AsInt(), 1);
  // The end is exclusive: `celar` starts at 29 and has five letters, so it ends at 34. Comparing
  // written text also checks the order of the keys.
  EXPECT_EQ(d["range"].Write(), R"({"start":{"line":4,"character":29},"end":{"line":4,"character":34}})");

  // An error in the included file, opened in the editor (its text is the
  // editor's, not the disk's), after a ½ (two bytes, one UTF-16 unit).
  std::string rooms = kRooms;
  rooms.replace(rooms.find(" door\"") + 6, 0, " east hal");
  out = s.Open(kRoomsUri, rooms);
  // The main file still holds its own mistake and may be published too, so the loop filters by
  // URI; the flag keeps it from passing when nothing matches.
  bool found = false;
  for (const Json& n : out)
    if (n["params"]["uri"].AsString() == kRoomsUri)
      for (const Json& diag : n["params"]["diagnostics"].Items()) {
        EXPECT_EQ(diag["message"].AsString(), "unknown room 'hal': did you mean 'hall'?");
        // Counted in UTF-16 units `hal` starts at 39; counted in bytes it would be 40, because of
        // the ½ before it.
        EXPECT_EQ(diag["range"].Write(),
                  R"({"start":{"line":0,"character":39},"end":{"line":0,"character":42}})");
        found = true;
      }
  EXPECT_TRUE(found) << "the included file's error is published for it";
  // Closing the main file clears what it published.
  out = s.Notify("textDocument/didClose",
                 Json::Object().Set("textDocument", Json::Object().Set("uri", kMainUri)));
  // An empty list is how the protocol withdraws earlier findings; whatever file a message is for,
  // it must carry one.
  for (const Json& n : out) EXPECT_EQ(n["params"]["diagnostics"].Items().size(), 0u);
}

// A file of the kit's library, which errors name kit:NAME, is the editor's
// file at its path: its diagnostics and definitions go there.
TEST(YarnkitLsp, TheKitsFilesAreOpenedAtTheirPaths) {
  Session s(Disk{{"/usr/share/kit/lib.yarn", "verb look\nroom hall\n  north celar\nroom cellar\n"}},
            "/usr/share/kit");
  const std::string main = "message 0: you \"YOU\"\ninclude kit \"lib.yarn\"\non look do goto cellar\n";
  const std::vector<Json> out = s.Open(kMainUri, main);
  bool found = false;
  for (const Json& n : out) {
    const Json& diagnostics = n["params"]["diagnostics"];
    if (n["params"]["uri"].AsString() != "file:///usr/share/kit/lib.yarn") {
      EXPECT_EQ(diagnostics.Items().size(), 0u) << n.Write();
      continue;
    }
    ASSERT_EQ(diagnostics.Items().size(), 1u) << n.Write();
    EXPECT_EQ(diagnostics.Items()[0]["range"].Write(),
              R"({"start":{"line":2,"character":8},"end":{"line":2,"character":13}})");
    found = true;
  }
  EXPECT_TRUE(found) << "the library file's error is published at its path";
  // The definition is answered although the library's unknown exit keeps this game from compiling.
  // Character 19 lies inside `cellar`, which starts at 16.
  const Json definition = s.At("textDocument/definition", kMainUri, 2, 19)["result"];
  ASSERT_EQ(definition.Items().size(), 1u);
  EXPECT_EQ(definition.Items()[0]["uri"].AsString(), "file:///usr/share/kit/lib.yarn");
}

TEST(YarnkitLsp, DefinitionReferencesHoverSymbolsAndCompletion) {
  Session s(Disk{{"/game/rooms.yarn", kRooms}});
  s.Open(kMainUri, kMain);
  // "cellar" in "goto cellar" on line 4 (from 0), and "dark_msg".
  EXPECT_EQ(Places(s.At("textDocument/definition", kMainUri, 4, 31)["result"]),
            (std::vector<std::string>{"rooms.yarn:2:5"}));
  EXPECT_EQ(Places(s.At("textDocument/references", kMainUri, 4, 31)["result"]),
            (std::vector<std::string>{"rooms.yarn:2:5", "rooms.yarn:1:8", "main.yarn:4:29"}));
  EXPECT_EQ(Places(s.At("textDocument/definition", kMainUri, 4, 44)["result"]),
            (std::vector<std::string>{"rooms.yarn:4:8"}));
  // From the included file, through the game that includes it.
  EXPECT_EQ(Places(s.At("textDocument/definition", kRoomsUri, 1, 9)["result"]),
            (std::vector<std::string>{"rooms.yarn:2:5"}));
  // Nothing to define on a keyword, an empty answer.
  EXPECT_EQ(s.At("textDocument/definition", kMainUri, 4, 1)["result"].Write(), "[]");

  struct HoverCase {
    int line, character;
    const char* text;
  };
  // The hall's description starts with `*` and is shown as it stands, without the star; the
  // cellar's has none and is shown as the sentence the game makes of it.
  for (const HoverCase& c : {HoverCase{4, 17, "room hall: A hall with a ½ door"},
                             HoverCase{4, 31, "room cellar: I'm in a damp cellar."},
                             HoverCase{4, 44, "message dark_msg: \"It is dark.\""},
                             HoverCase{4, 26, "action goto: move the player to the room"}})
    EXPECT_EQ(
        s.At("textDocument/hover", kMainUri, c.line, c.character)["result"]["contents"]["value"].AsString(),
        c.text);
  EXPECT_EQ(s.At("textDocument/hover", kRoomsUri, 3, 6)["result"]["contents"]["value"].AsString(),
            "item lamp: \"brass lamp\"");

  const Json symbols = s.Request("textDocument/documentSymbol",
                                 Json::Object().Set("textDocument", Json::Object().Set("uri", kRoomsUri)));
  std::vector<std::string> names;
  for (const Json& sym : symbols["result"].Items()) names.push_back(sym["name"].AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"hall", "cellar", "lamp", "dark_msg"}));

  // Asked at the start of a line, completion still offers names from both files along with
  // actions, conditions and keywords.
  const Json completion = s.At("textDocument/completion", kMainUri, 5, 0);
  std::set<std::string> labels;
  for (const Json& item : completion["result"]["items"].Items()) labels.insert(item["label"].AsString());
  for (const char* expected :
       {"hall", "lamp", "dark_msg", "picture_stale", "goto", "carried", "room", "include"})
    EXPECT_EQ(labels.count(expected), 1u) << expected;
}

// The guide's example on the demo: the line it names holds `do goto bank`,
// hovering there shows the room, and its definition is on the line it names.
TEST(YarnkitLsp, TheGuidesExampleIsWhatTheServerAnswersOnTheDemo) {
  std::string guide, demo;
  ASSERT_TRUE(ReadWholeFile(YARN_SOURCE_DIR "/docs/authoring-guide.md", guide));
  ASSERT_TRUE(ReadWholeFile(YARN_SOURCE_DIR "/games/demo/demo.yarn", demo));
  const std::string lead = "hovering over `bank` in `do goto bank` (line ";
  const size_t at = guide.find(lead);
  ASSERT_NE(at, std::string::npos);
  // The guide counts lines from 1 and the protocol from 0. stoi stops at the first character that
  // is not a digit, so the text after the number does no harm.
  const int line = std::stoi(guide.substr(at + lead.size())) - 1;
  const std::string jumps = "jumps to line ";
  const size_t to = guide.find(jumps, at);
  ASSERT_NE(to, std::string::npos);
  const int definition = std::stoi(guide.substr(to + jumps.size())) - 1;

  std::vector<std::string> lines;
  // Each pass reads into a freshly added string, so the read that fails at the end leaves one
  // extra empty line.
  for (std::istringstream in(demo); std::getline(in, lines.emplace_back());) {
  }
  ASSERT_LT(line, static_cast<int>(lines.size()));
  const size_t column = lines[static_cast<size_t>(line)].find("do goto bank");
  ASSERT_NE(column, std::string::npos) << lines[static_cast<size_t>(line)];
  // `do goto ` is eight characters, so 9 lands on the second letter of `bank`. The column is a
  // byte offset, which equals the UTF-16 one while the text before it is ASCII.
  const int bank = static_cast<int>(column) + 9;

  Session s(Disk{});
  const std::string uri = "file:///game/demo.yarn";
  s.Open(uri, demo);
  EXPECT_EQ(s.At("textDocument/hover", uri, line, bank)["result"]["contents"]["value"].AsString(),
            "room bank: The far bank of the gorge, all heather and stone");
  EXPECT_EQ(Places(s.At("textDocument/definition", uri, line, bank)["result"]),
            (std::vector<std::string>{"demo.yarn:" + std::to_string(definition) + ":5"}));
}

TEST(YarnkitLsp, LifecycleAndFraming) {
  LanguageServer fresh;
  std::vector<Json> out;
  fresh.Handle(Parsed(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{}})"), out);
  ASSERT_EQ(out.size(), 1u);
  // The protocol's code for a server that is not initialized yet.
  EXPECT_EQ(out[0]["error"]["code"].AsInt(), -32002);

  // Framed: initialize, an unknown request, a message that is no JSON, a
  // notification nobody answers, shutdown and exit.
  std::string input;
  for (const char* body :
       {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})",
        R"({"jsonrpc":"2.0","id":2,"method":"workspace/unknown","params":{}})", "{not json",
        R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":2}})",
        R"({"jsonrpc":"2.0","id":3,"method":"shutdown"})", R"({"jsonrpc":"2.0","method":"exit"})"})
    input += FrameMessage(body);
  std::istringstream in(input);
  std::ostringstream reply;
  LanguageServer server;
  // Status 0 depends on shutdown coming before exit. The broken message in the middle must not end
  // the loop, or the later answers would be missing.
  EXPECT_EQ(ServeLanguage(in, reply, server), 0);
  std::istringstream replies(reply.str());
  std::vector<Json> answers;
  std::string body, error;
  while (ReadFramedMessage(replies, body, error)) answers.push_back(Parsed(body));
  // An empty error tells a clean end of the replies from a broken frame, which would also end the
  // loop.
  EXPECT_EQ(error, "");
  // Six messages give four answers: the two notifications get none, while the unreadable one is
  // answered with a parse error.
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(answers[0]["result"]["capabilities"]["definitionProvider"].AsBool());
  EXPECT_EQ(answers[1]["error"]["code"].AsInt(), -32601);
  EXPECT_EQ(answers[2]["error"]["code"].AsInt(), -32700);
  EXPECT_TRUE(answers[3]["result"].IsNull());

  // Exit without shutdown ends with status 1; so does a malformed header.
  struct Case {
    std::string input;
    int status;
  };
  // The bad headers are a length that is no number, one of nearly a terabyte with no body, and one
  // promising 10 bytes where 2 follow.
  for (const Case& c :
       {Case{FrameMessage(R"({"jsonrpc":"2.0","method":"exit"})"), 1},
        Case{"Content-Length: many\r\n\r\n{}", 1}, Case{"Content-Length: 999999999999\r\n\r\n", 1},
        Case{"Content-Length: 10\r\n\r\n{}", 1}}) {
    std::istringstream i(c.input);
    std::ostringstream o;
    LanguageServer ls;
    EXPECT_EQ(ServeLanguage(i, o, ls), c.status) << c.input;
  }
}

TEST(YarnkitLsp, JsonReadsAndWritesTheProtocolsText) {
  const Json j = Parsed(R"( {"a":[1,-2.5e1,true,null],"s":"\u00bd\ud83d\ude00\n\"q\""} )");
  EXPECT_EQ(j["a"].Items()[1].AsNumber(), -25);
  EXPECT_EQ(j["s"].AsString(), "\xc2\xbd\xf0\x9f\x98\x80\n\"q\"");
  // Writing normalizes: -2.5e1 comes out as -25 and non-ASCII text as plain UTF-8, while newlines
  // and quotes are escaped again.
  EXPECT_EQ(j.Write(), R"({"a":[1,-25,true,null],"s":"½😀\n\"q\""})");
  // In turn: no value, an unclosed object, a trailing comma, a key without a value, a raw control
  // character, a leading zero, text after the value and an unknown escape.
  for (const char* bad : {"", "{", "[1,]", "{\"a\"}", "\"\x01\"", "01x", "[1] 2", "\"\\x\""}) {
    Json out;
    EXPECT_FALSE(Json::Parse(bad, out)) << bad;
  }
  std::string deep(100000, '[');
  Json out;
  EXPECT_FALSE(Json::Parse(deep, out));  // a bounded depth, not a crash
}

}  // namespace
}  // namespace yarnkit::test
