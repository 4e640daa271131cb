/*
 * Feeds short sequences of command words to the timing models and checks the time charged to each
 * row of an action table. The fixture holds the device figures and one status, which the calls of
 * a test share. timesOf gives each word a row of its own, so a test sees what a single word costs,
 * while secondsOf takes the row sizes from the test and leaves checking the status to it. Many
 * expected numbers are sums or differences of the figures set in the fixture.
 */
#include <cmath>

#include "relvo/command/tKESKA2CommandTiming.h"
#include "relvo/command/tPXIA1CommandTiming.h"
#include "relvo/command/timingModels.h"
#include "support/allocations.h"
#include "tTestSwitch.h"

namespace nRELVO100 {
namespace {

using namespace nCA1And2CommandTimingSeeds;
using testing::ElementsAre;
using tCounts = std::vector<u32>;

constexpr u32 kLatching = 0;
constexpr u32 kNonLatching = 1;
// The low bits of a delay word add microseconds: kDelay + 100 raises the 4000 of settling to 4100
// for a t3412CommandTiming.
constexpr u32 kDelay = 0x2F000000;
constexpr u32 kPowerDown = 0x3F000000;
constexpr u32 kTriggerOut = 0x2D000006;
constexpr u32 kWaitForTrigger = 0x2C000006;

class Timing : public testing::Test {
 protected:
  Timing() {
    // The figures differ so that a result shows which of them went in: closing 300, opening 100, a
    // trigger 20 + 5 = 25.
    figures.setCloseSettlingTime(300, status);
    figures.setOpenSettlingTime(100, status);
    figures.setAdvCompleteDelay(20, status);
    figures.setAdvCompletePulseWidth(5, status);
  }

  std::vector<f64> secondsOf(iCommandTiming&& model, u32 flag, const tCommandWords& words, const tCounts& wordsPerRow) {
    tActionTableSpecification table;
    table.setNumberOfRows(wordsPerRow.size(), status);
    for (u64 row = 0; row < wordsPerRow.size(); ++row) table.setHwCommandCountForRow(row, wordsPerRow[row], status);
    // The -1 survives when the model returns without writing a result.
    std::vector<f64> seconds{-1};
    model.getMaxExecuteTimes(flag, table, seconds, words, figures, status);
    return seconds;
  }

  // In microseconds, with a row for each word.
  tCounts timesOf(iCommandTiming&& model, u32 flag, const tCommandWords& words) {
    tCounts times;
    for (const f64 seconds : secondsOf(std::move(model), flag, words, tCounts(words.size(), 1))) {
      // Rounds because a product such as 0.0041 * 1e6 may fall just below the whole number, and
      // the cast alone would then lose one.
      times.push_back(static_cast<u32>(std::llround(seconds * 1e6)));
    }
    EXPECT_OK(status);
    return times;
  }

  // A failure stays here for the later calls of the same test until clear().
  tStatus2 status;
  tTimingInfo figures;
};

TEST_F(Timing, CA1And2ChargeForGroups) {
  const tCommandWords oneRelay = {0x1, kDelay + 100, kPowerDown};
  EXPECT_THAT(timesOf(t3412CommandTiming(), kLatching, oneRelay), ElementsAre(416, 4100, 0));
  // One row gets the sum of its words: 416 + 4100 + 0 = 4516 microseconds.
  EXPECT_THAT(secondsOf(t3412CommandTiming(), kLatching, oneRelay, {3}), ElementsAre(0.004516));
  EXPECT_THAT(secondsOf(t3412CommandTiming(), kNonLatching, oneRelay, {3}), ElementsAre(0.0041));
  EXPECT_THAT(timesOf(t6473CommandTiming(), kLatching, oneRelay), ElementsAre(0, 4100, 0));

  const tCommandWords threeRelays = {0x1, 0x4, 0x10, kDelay, kPowerDown};
  // The third relay overflows the group, so its word costs 52 and also the 750 of settling for the
  // relays before it. The delay then waits 750 for the third.
  EXPECT_THAT(timesOf(tXX37CommandTiming(), kLatching, threeRelays), ElementsAre(52, 52, 802, 750, 0));
  EXPECT_THAT(timesOf(tXX37CommandTiming(), kNonLatching, threeRelays), ElementsAre(0, 52, 802, 750, 0));

  // A delay starts the count afresh, and bank 34 is two relays.
  EXPECT_THAT(timesOf(tXX37CommandTiming(), kNonLatching, {0x9, kDelay, 0x22000000, 0xFFFC, 0x2}),
              ElementsAre(0, 750, 0, 52, 802));
  EXPECT_THAT(timesOf(tXX37CommandTiming(), kLatching, {0x1, kDelay, 0x1, 0x1}), ElementsAre(52, 750, 0, 802));
}

TEST_F(Timing, ATriggerRunsBesideTheSettling) {
  // The 25 of a trigger are taken off what is still to be waited for: the next relay word costs 52
  // - 25 = 27, and the delay 750 - 25 = 725.
  EXPECT_THAT(
      timesOf(tXX37CommandTiming(), kNonLatching, {0x1, kWaitForTrigger, kTriggerOut, 0x1, kTriggerOut, kDelay}),
      ElementsAre(0, 0, 25, 27, 25, 725));
  EXPECT_THAT(timesOf(t6411CommandTiming(), kNonLatching, {0x1, kWaitForTrigger, kTriggerOut, kDelay}),
              ElementsAre(416, 0, 25, 275));
}

TEST_F(Timing, The6423StartsAGroupInTwoWordTimes) {
  EXPECT_THAT(timesOf(t6423CommandTiming(), kLatching, {0x1, 0x4, 0x10, kPowerDown, 0x1}),
              ElementsAre(0, 35, 35, 35, 70));
  // The third relay waits for the group before it and starts a new one: 209 + 2 * 35 = 279. The
  // delay pays another 209 for that new group.
  EXPECT_THAT(timesOf(t6423CommandTiming(), kLatching, {0x1, 0x4, 0x10, kDelay, kPowerDown}),
              ElementsAre(0, 35, 279, 209, 0));
  EXPECT_THAT(timesOf(t6423PXIeCommandTiming(), kLatching, {kPowerDown, 0x1}), ElementsAre(0, 8));
}

TEST_F(Timing, AGroupSizeOfZeroMakesEveryRelayOverflow) {
  // The first relay has nothing to wait for and pays two word times, 2 * 10. The second also waits
  // 200 for the first.
  EXPECT_THAT(timesOf(t6423CommandTiming(tTimingConstants{0, 200, 10}), kLatching, {0x1, 0x1}), ElementsAre(20, 220));
}

TEST_F(Timing, CA3UsesTheSettlingTimesOfTheDevice) {
  EXPECT_THAT(timesOf(t6411CommandTiming(), kLatching, {0x1, kDelay, kPowerDown}), ElementsAre(832, 300, 416));
  EXPECT_THAT(timesOf(t6411CommandTiming(), kNonLatching, {0x1, kDelay, kPowerDown}), ElementsAre(416, 300, 416));
  // The second word waits for the first to close, 300 + 2 * 416 = 1132. The delay adds its own 10
  // to the 100 of an opening.
  EXPECT_THAT(timesOf(t6411CommandTiming(), kLatching, {0x1, 0x2, kDelay + 10, kPowerDown}),
              ElementsAre(416, 1132, 110, 416));

  // Which field opens depends on the flag; a word that names no relay lets the settling run on.
  EXPECT_THAT(timesOf(t6427And8CommandTiming(), kLatching, {0xFFFC, kDelay, 0xFFFE, 0xFFFF, kDelay}),
              ElementsAre(4, 0, 4, 4, 96));
  EXPECT_THAT(timesOf(t6427And8CommandTiming(), kNonLatching, {0xFFFC, kDelay, 0xFFFE, kDelay}),
              ElementsAre(4, 100, 4, 0));

  // A new group waits for the closes only: 1000 - 300 - 2 * 35 of the opening is left.
  figures.setOpenSettlingTime(1000, status);
  EXPECT_THAT(timesOf(t6781CommandTiming(), kNonLatching, {0x0055, 0xFFFD, kDelay}), ElementsAre(35, 370, 630));
}

TEST_F(Timing, PXIA1ChargesForFlags) {
  figures.setCloseSettlingTime(250, status);
  // The last word pays for both settling and trigger: 250 + 20 + 5 = 275.
  EXPECT_THAT(timesOf(tPXIA1CommandTiming(), kLatching, {0x0105, 0x4203, 0xB000, 0xF800}),
              ElementsAre(0, 25, 250, 275));
}

TEST_F(Timing, KESKA2CountsOnlyTheWordsOfAScan) {
  figures.setAdvCompletePulseWidth(10, status);
  figures.setScanConDelay(50, status);
  figures.setMaxBusReleaseTime(400, status);
  const tCommandWords words = {0x18000001, 0x40000000, 0x04000000, 0x60000000, 0x20000000,
                               0x80000000, 0xC0000000, 0xE0000000, 0xA0000000};
  // Nine words fit four rows of one word each, since a word outside a scan uses up no row. The
  // first row is 300 of closing plus the pulse width of 10.
  EXPECT_THAT(secondsOf(tKESKA2CommandTiming(), kNonLatching, words, {1, 1, 1, 1}),
              ElementsAre(310e-6, 50e-6, 0, 400e-6));
  EXPECT_OK(status);
}

TEST_F(Timing, SharesTheWordsOutOverTheRows) {
  const auto seconds = [&](const tCommandWords& words, const tCounts& rows) {
    return secondsOf(t3412CommandTiming(), kLatching, words, rows);
  };
  EXPECT_THAT(seconds({}, {1, 2}), ElementsAre(0, 0));
  // The delays 1, 2 and 4 have a different sum for each selection, so 3 and 4 show which words
  // went to which row. A row of no words gets 0.
  EXPECT_THAT(seconds({kDelay + 1, kDelay + 2, kDelay + 4}, {0, 2, 0, 1, 0}), ElementsAre(0, 3e-6, 0, 4e-6, 0));
  // The second row asks for two words and finds one. It gets 0, not the 2 of that word, and no
  // error.
  EXPECT_THAT(seconds({kDelay + 1, kDelay + 2}, {1, 2}), ElementsAre(1e-6, 0));
  EXPECT_THAT(seconds({0x2B000000, 0x2E000000, 0x3C000FA0, 0xEF000007}, {1}), ElementsAre(7e-6));
  EXPECT_OK(status);

  // A word left over after the last row is an error, yet the row keeps the time already worked
  // out.
  EXPECT_THAT(seconds({kDelay + 1, kDelay + 2}, {1}), ElementsAre(1e-6));
  EXPECT_THAT(status, FailedAt(-223147, "tActionTableSpecificationCommandTimingAdaptor", 68));
  EXPECT_THAT(seconds({kDelay}, {1}), ElementsAre(-1));

  // Without this the next call would stop at the old failure and leave the -1 of secondsOf.
  status.clear();
  EXPECT_THAT(seconds({kDelay}, {}), ElementsAre());
  EXPECT_THAT(status, HasCode(-223147));
}

TEST_F(Timing, ReportsRunningOutOfMemory) {
  // Table and words are made before the watch starts, so an allocation that fails belongs to the
  // call under test.
  const tActionTableSpecification table = actionTable({1});
  const tCommandWords words = {0x8000};
  std::vector<f64> seconds;
  {
    tAllocationWatch watch(1);
    tPXIA1CommandTiming().getMaxExecuteTimes(kLatching, table, seconds, words, figures, status);
  }
  EXPECT_THAT(status, HasCode(kStatusOutOfMemory));
}

}  // namespace
}  // namespace nRELVO100
