/*
 * Checks the status object: which code survives a merge, what a copy keeps, and how guarded turns
 * an exception into a code.
 */
#include "platform/status/guarded.h"
#include "support/status.h"

namespace nQVTRAK100 {
namespace {

using namespace nQVSTOVTS100;

TEST(Status, AFailureStaysAndAWarningGivesWayOnlyToAFailure) {
  // Read {3, -5, -5} as: the warning 3 gives way to the failure -5. In {-3, -5, -3} the first
  // failure stays.
  const std::array<i32, 3> kCases[] = {{0, 5, 5}, {0, -5, -5}, {3, 0, 3}, {3, 5, 3}, {3, -5, -5}, {-3, -5, -3}};
  for (const auto& [before, recorded, after] : kCases) {
    tStatus2 status = statusWith(before);
    status.merge(statusWith(recorded));
    EXPECT_THAT(status, HasCode(after)) << before << " then " << recorded;
  }
}

TEST(Status, ACopyKeepsTheSiteAndTheDescription) {
  tGenericStatusDescription description;
  description.set(kUsageChannel, u"ch0")
      .set(kUsageLine, 3)
      .set(kUsageTopology, std::vector<tGenericStatusDescription::tString>{u"a", u"É"});
  tStatus2 original;
  original._allocateImplementationObject(-7, "relvou", "file", 12, &description);

  // The original is cleared before the copy is read, so a copy that shared its data would show up
  // here.
  const tStatus2 copy = original;
  original.clear();
  EXPECT_EQ(copy.toText(), R"(-7 (relvou, file:12) channel: "ch0", line: 3, topology: ["a", "É"])");
  EXPECT_EQ(*getGenericDescription(copy)->get<i32>(kUsageLine), 3);
  // The line was stored as an i32, and asking for another type gives null, not a converted 3.
  EXPECT_EQ(getGenericDescription(copy)->get<u32>(kUsageLine), nullptr);
}

TEST(Status, GuardedTurnsLackOfMemoryIntoACodeAndThenDoesNothing) {
  tStatus2 status;
  EXPECT_EQ(guarded(status, -1, []() -> int { throw std::bad_alloc(); }), -1);
  EXPECT_THAT(status, HasCode(-50352));
  // The status is still fatal from the call above, so the body must not run.
  guarded(status, [] { ADD_FAILURE(); });
}

}  // namespace
}  // namespace nQVTRAK100
