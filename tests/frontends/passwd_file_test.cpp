// The home directory read out of a file in the form of /etc/passwd, or from
// getent for an account the file does not hold, as the statically linked
// yarnspin expands ~ and ~NAME.
#include "frontends/passwd_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_directory.h"

namespace yarn {
namespace {

using PasswdFileTest = test::TemporaryDirectoryTest;
using test::ReadWholeFile;

TEST_F(PasswdFileTest, FindsTheAccountByNameOrByTheRunningUserId) {
  const std::string self = std::to_string(getuid());
  const std::string other = std::to_string(getuid() + 1);
  // A line that is no account, and one far longer than a first buffer,
  // come before the accounts looked for.
  Make("passwd",
       "not an account line\n"
       "wide:x:" +
           other + ":100:" + std::string(20000, 'g') + ":/home/wide:/bin/sh\n" + "ann:x:" + other +
           ":100::/home/ann:/bin/sh\n" + "me:x:" + self + ":100:Me:/home/me:/bin/sh\n" + "nohome:x:" + other +
           ":100:::/bin/sh\n");
  const struct {
    const char* user;
    const char* home;
  } cases[] = {
      {"ann", "/home/ann"}, {"wide", "/home/wide"}, {"", "/home/me"}, {"me", "/home/me"},
      {"nohome", ""},       {"nobody-here", ""},    {"an", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HomeInPasswdFile("passwd", c.user), c.home) << c.user;
  EXPECT_EQ(HomeInPasswdFile("no-such-file", "ann"), "");
}

// A stand-in for getent: answers for the accounts of a directory service
// (bob, and the running user id), prints another account for "0" and for
// "liar", and fails for anything else. It also says what it was given and
// whether its standard input held anything.
TEST_F(PasswdFileTest, AnAccountTheFileDoesNotHoldComesFromTheAccountProgram) {
  const std::string self = std::to_string(getuid());
  Make("getent",
       "#!/bin/sh\n"
       "echo \"$@\" >> args.txt\n"
       "if read -r line; then echo read >> args.txt; fi\n"
       "case \"$3\" in\n"
       "  bob) echo 'bob:x:5001:5001:Bob:/net/home/bob:/bin/sh' ;;\n"
       "  " +
           self + ") echo 'me:x:" + self +
           ":100::/net/home/me:/bin/sh' ;;\n"
           "  0|liar) echo 'root:x:0:0:root:/root:/bin/sh' ;;\n"
           "  short) echo 'short:x:5002' ;;\n"
           "  *) exit 2 ;;\n"
           "esac\n");
  ASSERT_EQ(chmod("getent", 0755), 0);
  Make("passwd", "ann:x:5000:100::/home/ann:/bin/sh\n");
  const std::string program = (root / "getent").string();
  const struct {
    const char* user;
    const char* home;
  } cases[] = {
      {"ann", "/home/ann"},  // in the file: the program is not asked
      {"bob", "/net/home/bob"},
      {"", "/net/home/me"},  // the running user, by its id
      {"0", ""},             // a name of digits is not taken for a user id
      {"liar", ""},          // a line of another account does not count
      {"short", ""},         // nor one without a home field
      {"nobody-here", ""},   // the program fails
      {"a:b", ""},           // no account name holds a colon
  };
  for (const auto& c : cases) EXPECT_EQ(HomeOfAccount("passwd", program, c.user), c.home) << c.user;
  EXPECT_EQ(ReadWholeFile("args.txt"),
            "passwd -- bob\npasswd -- " + self +
                "\npasswd -- 0\npasswd -- liar\npasswd -- short\npasswd -- nobody-here\n");
  EXPECT_EQ(HomeOfAccount("passwd", (root / "no-such-program").string(), "bob"), "");
}

}  // namespace
}  // namespace yarn
