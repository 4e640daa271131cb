/*
 * Drives tPackageLifecycle through sequences of entry reasons with a fake main that can fail at
 * one chosen event. Reported events, runs of main and log entries all land in the same sink, so
 * one list shows their relative order.
 */
#include "package/tPackageLifecycle.h"
#include "support/status.h"
#include "support/tRecordingSink.h"

namespace nRELVO100 {
namespace {

using namespace testing;
using enum tEntryReason;

class Lifecycle : public Test {
 protected:
  Lifecycle() { current = this; }

  // A static function has no fixture to refer to, so it finds the running one through current,
  // which the constructor sets.
  static i32 main(u32 event) {
    current->sink.lines.push_back("run " + std::to_string(event));
    return event == current->failingEvent ? -7 : 0;
  }

  static auto logEntry(const std::string& reason) {
    return AllOf(StartsWith("DllMain(" + reason + ") of "), HasSubstr("test_package"),
                 EndsWith(" failed with status -7\n"));
  }

  static inline Lifecycle* current;
  tRecordingSink sink;
  tPackageLifecycle lifecycle{main};
  // No event has this number, so nothing fails unless a test says so.
  u32 failingEvent = 99;
};

TEST_F(Lifecycle, EventsAreReportedBeforeTheyRunOnAttachAndAfterOnDetach) {
  failingEvent = 3;
  // Reason 9 is unknown and must pass without a line. Event 3 fails during the detach, yet enter
  // still returns true and the unload follows.
  for (const auto reason : {kProcessAttach, kThreadAttach, kThreadDetach, tEntryReason{9}, kProcessDetach}) {
    EXPECT_TRUE(lifecycle.enter(reason));
  }
  EXPECT_THAT(sink.lines, ElementsAre("event 0", "run 0", "event 2", "run 2", "run 4", "run 5", "run 3", "event 3",
                                      "run 1", "event 1"));
}

TEST_F(Lifecycle, AFailedLoadLeavesNothingToUndo) {
  failingEvent = 0;
  EXPECT_FALSE(lifecycle.enter(kProcessAttach));
  lifecycle.enter(kProcessDetach);
  EXPECT_THAT(sink.lines, ElementsAre("event 0", "run 0", logEntry("DLL_PROCESS_ATTACH")));
}

TEST_F(Lifecycle, AFailedStartUndoesOnlyTheLoad) {
  // The start is event 2. As it failed, its counterpart 3 must not run, while 1 still has to undo
  // the load.
  failingEvent = 2;
  EXPECT_FALSE(lifecycle.enter(kProcessAttach));
  lifecycle.enter(kProcessDetach);
  EXPECT_THAT(sink.lines,
              ElementsAre("event 0", "run 0", "event 2", "run 2", logEntry("DLL_PROCESS_ATTACH"), "run 1", "event 1"));
}

TEST_F(Lifecycle, AFailedThreadAttachIsLogged) {
  failingEvent = 4;
  EXPECT_FALSE(lifecycle.enter(kThreadAttach));
  EXPECT_THAT(sink.lines, ElementsAre("run 4", logEntry("DLL_THREAD_ATTACH")));
}

}  // namespace
}  // namespace nRELVO100
