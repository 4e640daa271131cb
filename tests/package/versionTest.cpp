/*
 * Checks how a desired version range is compared with the installed one, what the warnings say,
 * and that failed dependency checks do not stop the load. Warnings are caught by a recording sink.
 * The installed range can be overridden for the whole process, so a test that does so has to put
 * it back.
 */
#include "package/version.h"

#include "package/tPackageLifecycle.h"
#include "support/status.h"
#include "support/tRecordingSink.h"

namespace nRELVO100 {
namespace {

using namespace testing;

// The ranges include their ends: touching the installed range at one version is enough. A desired
// range that lies wholly below gives -50253, wholly above -50252, and a reversed one -50000.
// Success keeps a positive status such as 5, an error replaces it, and a status that is already
// negative is left alone without a warning.
TEST(Version, ComparesTheDesiredRange) {
  const struct {
    u32 newest, oldest;
    i32 before, after;
  } kCases[] = {
      {0x0F10C000, 0x01304000, 0, 0},      {0xFF000000, 0x0F10C000, 5, 5},      {0x01304000, 0, 0, 0},
      {0x01303FFF, 0x01000000, 0, -50253}, {0x0F10C001, 0x0F10C001, 5, -50252}, {0x01000000, 0x10000000, 0, -50000},
      {0x01000000, 0x10000000, -1, -1},
  };
  for (const auto& [newest, oldest, before, after] : kCases) {
    tRecordingSink sink;
    i32 status = before;
    compareVersion({newest}, {oldest}, status, "caller");
    EXPECT_EQ(status, after);
    EXPECT_EQ(sink.lines.size(), before != after ? 1u : 0u);
  }
}

TEST(Version, TheWarningNamesTheCallerIfItCan) {
  tRecordingSink sink;
  // The cast gives both elements the same type; a bare nullptr would keep the list's type from
  // being deduced.
  for (const char* component : {"demo", static_cast<const char*>(nullptr)}) {
    i32 status = 0;
    compareVersion({0x1000C001}, {0x10008002}, status, component);
  }
  const std::string ranges = " desires the range 16.0.0b2 - 16.0.0f1 however the installed range is 1.3.0a0 - 15.1.0f0";
  EXPECT_THAT(
      sink.lines,
      ElementsAre(EndsWith("(127): version check failed with status = -50252. Component 'demo'" + ranges),
                  EndsWith("(115): version check failed with status = -50252. The calling component" + ranges)));
}

TEST(Version, FailedDependencyChecksAllRunAndDoNotFailTheLoad) {
  tRecordingSink sink;
  // Moves the installed range to 32.0.0f0 - 33.0.0f0, above what the dependencies desire, so the
  // checks fail with -50253.
  overrideInstalledVersions(tVersionRange{{0x2000C000}, {0x2100C000}});
  EXPECT_EQ(yzMain(kPackageLoad), 0);
  EXPECT_THAT(sink.checkedLines, ElementsAre(162, 176, 190, 204, 218, 232, 259, 274));

  sink.reportsChecks = false;
  checkDependencyVersions();
  // Comes before the assertion, which could leave the test and let the override spoil later ones.
  overrideInstalledVersions(std::nullopt);

  ASSERT_EQ(sink.lines.size(), 8u);
  EXPECT_THAT(sink.lines[0], EndsWith("version check against dependency 'qvsune' failed with status = -50253"));
  EXPECT_THAT(sink.lines[6],
              EndsWith("'QV-KEV' failed with status = -50253. This component desires the range 2.5.1b1 - "
                       "15.0.0f0 however the installed QV-KEV supports the range 32.0.0f0 - 33.0.0f0"));
}

}  // namespace
}  // namespace nRELVO100
