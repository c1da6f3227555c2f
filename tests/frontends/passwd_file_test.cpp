// The home directory read out of a file in the form of /etc/passwd, as the
// statically linked yarnspin expands ~ and ~NAME.
#include "frontends/passwd_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/temp_directory.h"

namespace yarn {
namespace {

using PasswdFileTest = test::TemporaryDirectoryTest;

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

}  // namespace
}  // namespace yarn
