// A game split over two files, compiled by yarnkit and played: a fatal error
// in an entry of the included file, the debug trace, the test runner, the
// debugger, dump, check, map and xref name that file and its line, not the main
// file's.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "yarnkit/kit_files.h"

namespace yarnkit::test {
namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(YarnkitIncludedFiles, AFaultInAnIncludedFileIsNamedByThatFileAndLine) {
  const std::string dir = testing::TempDir() + "kit-include-map/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "more");
  ASSERT_TRUE(WriteWholeFile(
      dir + "g.yarn",
      "message 0: you \"YOU\"\nverb look\nverb jump\nverb dig\nroom hall \"A hall.\"\n"
      "room cellar \"A cellar.\"\nvar v\ninclude \"more/faults.yarn\"\non look do look\nverb north n\n\n"
      "test the fault\n  > jump\n  > look\n  A hall.\n"));
  // The faulty entry stands on line 3 of the included file, the gotos on
  // lines 4 and 5; the main file's lines 3 to 5 hold verbs.
  ASSERT_TRUE(WriteWholeFile(dir + "more/faults.yarn",
                             "# faults\n\non jump do set_var 99 v; get_indirect v v\n"
                             "on dig if in_room hall do goto cellar; look\n"
                             "on north if in_room hall do goto cellar; look\n"));
  const std::string kit = YARN_BINARY_DIR "/yarnkit ";
  ASSERT_EQ(Output(kit + "compile " + dir + "g.yarn -o " + dir + "YRN01A.DAT"), "");
  const std::string place = "more/faults.yarn:3";
  const std::string fatal = place + ": action table entry 0";

  const std::string played =
      Output("printf '80\\njump\\n' | " YARN_BINARY_DIR "/yarnspin --frontend=plain " + dir);
  EXPECT_NE(played.find(fatal), std::string::npos) << played;
  // Answering -1 at the start turns the trace on: the entry is named as it runs.
  const std::string trace =
      Output("printf -- '-1\\njump\\n' | " YARN_BINARY_DIR "/yarnspin --frontend=plain " + dir);
  EXPECT_NE(trace.find("CMD: 0 -1 " + place + " P"), std::string::npos) << trace;
  const std::string debugged = Output("printf '@trace\\njump\\n' | " + kit + "debug " + dir);
  EXPECT_NE(debugged.find("CMD: 0 -1 " + place + " P"), std::string::npos) << debugged;
  EXPECT_NE(debugged.find(fatal), std::string::npos) << debugged;
  const std::string tested = Output(kit + "test " + dir + " " + dir + "g.yarn");
  EXPECT_NE(tested.find(fatal), std::string::npos) << tested;

  const std::string dump = Output(kit + "dump " + dir + "YRN01A.DAT");
  EXPECT_NE(dump.find("(trace CMD: 0 -1) " + place + ":"), std::string::npos) << dump;
  EXPECT_NE(dump.find("(trace CMD: 3 26) g.yarn:9:"), std::string::npos) << dump;
  const std::string check = Output(kit + "check " + dir + "YRN01A.DAT");
  EXPECT_NE(check.find("the entry at more/faults.yarn:5 moves the player north"), std::string::npos) << check;
  const std::string map = Output(kit + "map --text " + dir + "YRN01A.DAT");
  EXPECT_NE(map.find("goto -> cellar (more/faults.yarn:4)"), std::string::npos) << map;
  const std::string xref = Output(kit + "xref " + dir + "YRN01A.DAT");
  EXPECT_NE(xref.find("written: " + place + " (on jump) set_var 99 v"), std::string::npos) << xref;
}

}  // namespace
}  // namespace yarnkit::test
