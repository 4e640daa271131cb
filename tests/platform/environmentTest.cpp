#include "platform/os/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace nOS {
namespace {

constexpr char kName[] = "RELVOU_TEST_ENVIRONMENT_CHECK";
constexpr char kEarlier[] = "RELVOU_TEST_ENVIRONMENT_EARLIER";

// Each case leaves the variables unset.
class EnvironmentCheck : public testing::Test {
 protected:
  void TearDown() override {
    setEnvironmentVariable(kName, nullptr);
    setEnvironmentVariable(kEarlier, nullptr);
  }
};

// The check remembers where it found the variable, so each step is asked after one that moved something.
TEST_F(EnvironmentCheck, FollowsEachChangeOfTheVariable) {
  EXPECT_FALSE(environmentVariableEquals(kName, ""));
  setEnvironmentVariable(kName, "/srv/one");
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/one"));
  EXPECT_FALSE(environmentVariableEquals(kName, "/srv/on"));
  EXPECT_FALSE(environmentVariableEquals(kName, "/srv/one/"));

  setEnvironmentVariable(kName, "/srv/two");
  EXPECT_FALSE(environmentVariableEquals(kName, "/srv/one"));
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/two"));

  setEnvironmentVariable(kName, "");
  EXPECT_TRUE(environmentVariableEquals(kName, ""));
  setEnvironmentVariable(kName, nullptr);
  EXPECT_FALSE(environmentVariableEquals(kName, ""));
  EXPECT_FALSE(environmentVariableEquals(kName, "/srv/two"));
}

TEST_F(EnvironmentCheck, IsNotMisledByOtherVariablesComingAndGoing) {
  setEnvironmentVariable(kEarlier, "x");
  setEnvironmentVariable(kName, "/srv/one");
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/one"));

  // Removing an earlier entry moves the variable's entry down the list.
  setEnvironmentVariable(kEarlier, nullptr);
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/one"));
  setEnvironmentVariable(kName, "/srv/two");
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/two"));

  // Many new ones may move the whole list.
  for (int i = 0; i < 200; ++i) setEnvironmentVariable(("RELVOU_TEST_ENVIRONMENT_" + std::to_string(i)).c_str(), "y");
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/two"));
  for (int i = 0; i < 200; ++i)
    setEnvironmentVariable(("RELVOU_TEST_ENVIRONMENT_" + std::to_string(i)).c_str(), nullptr);
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/two"));
  EXPECT_FALSE(environmentVariableEquals(kEarlier, "x"));
}

#ifndef _WIN32
// putenv puts the caller's own text in the list, which the caller may change afterwards.
TEST_F(EnvironmentCheck, ReadsATextThatItsOwnerChangesInPlace) {
  static char entry[] = "RELVOU_TEST_ENVIRONMENT_CHECK=/srv/a";
  ASSERT_EQ(putenv(entry), 0);
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/a"));
  entry[sizeof entry - 2] = 'b';
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/b"));
  entry[3] = 'X';  // the entry names another variable now
  EXPECT_FALSE(environmentVariableEquals(kName, "/srv/b"));
  entry[3] = 'V';
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/b"));
}

TEST_F(EnvironmentCheck, FollowsANewListAndAnEmptyOne) {
  setEnvironmentVariable(kName, "/srv/one");
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/one"));

  char** const before = environ;
  char other[] = "RELVOU_TEST_ENVIRONMENT_CHECK=/srv/other";
  char* list[] = {other, nullptr};
  environ = list;
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/other"));
  char* none[] = {nullptr};
  environ = none;
  EXPECT_FALSE(environmentVariableEquals(kName, "/srv/other"));
  environ = nullptr;
  EXPECT_FALSE(environmentVariableEquals(kName, "/srv/other"));
  environ = before;
  EXPECT_TRUE(environmentVariableEquals(kName, "/srv/one"));
}
#endif

}  // namespace
}  // namespace nOS
