/*
 * Encodes relay actions, relay groups and transitions with the CA command encoders and compares
 * the 32-bit words as hex text. expectCases gives each row a new tSmallSwitch, encodes the actions
 * and checks the words, the closed relays, the result and the status. The encoders change the
 * model of the switch while they write words, so both are compared, above all where a drive limit
 * makes an encoder take relays back. The typed tests at the end run the same checks over five
 * encoders.
 */
#include <random>
#include <set>

#include "relvo/command/encoderModels.h"
#include "relvo/command/tCA1Command.h"
#include "relvo/command/tCommon3453And6473Command.h"
#include "support/allocations.h"
#include "tTestSwitch.h"

namespace nRELVO100 {
namespace {

using namespace nCA2CommandSeeds;
using testing::ElementsAre;
using testing::IsEmpty;
using tIDs = std::vector<u32>;

enum tSetting { kLatching = 0, kNonLatching = 1, kScan = 2, kPowerDownFlag = 4, kCounted = 8 };

struct tCase {
  int settings;
  const char* actions;
  const char* words;
  tIDs closed;  // afterwards
};

// Banks 0 and 1 are full, and bank 2 has two relays. Opening takes 3000 microseconds and closing 5000, so with t1 4000
// and t2 416 a settling wait is 2F000588.
struct tSmallSwitch : tTestSwitch {
  explicit tSmallSwitch(int settings = kLatching, const tIDs& ids = firstRelays(18))
      : tTestSwitch(ids, settings & kCounted), settings(settings) {
    // The settling wait is the longer time less t1 plus t2: 5000 - 4000 + 416 = 1416 = 0x588, in
    // the low 24 bits.
    setSettlingTimes(3000, 5000);
    if (settings & kNonLatching) setNonLatching();
    state.setPwrDownLatchRelaysAfterSettling((settings & kPowerDownFlag) != 0, status);
    // A word that encoding has to remove. Where a test expects 0000DEAD, the encoder refused
    // before it touched the list.
    words = {0xDEAD};
  }

  std::string encode(iCommand& encoder, const std::string& actions) {
    return settings & kScan ? scan(encoder, actions) : immediate(encoder, actions, settings & kCounted);
  }

  int settings;
};

void expectCases(iCommand&& encoder, std::initializer_list<tCase> cases, const tIDs& ids = firstRelays(18)) {
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.actions) + " with settings " + std::to_string(c.settings));
    tSmallSwitch device(c.settings, ids);
    EXPECT_EQ(device.encode(encoder, c.actions), c.words);
    EXPECT_EQ(device.closed(), c.closed);
    EXPECT_EQ(device.result, 0u);
    EXPECT_OK(device.status);
  }
}

tIDs withBank34() {
  tIDs ids = firstRelays(18);
  ids.insert(ids.end(), {272, 273, 274});
  return ids;
}

// The top byte is the bank, and the word gives the whole bank in two-bit fields, 1 for closed and
// 2 for open: +9 is place 1 of bank 1, hence AAA6. Bank 34 has one bit for each relay instead. An
// action joins the last word if that is for the same bank, so +0 +8 +1 takes three words. A delay
// is written less 4000, but not below 0: 10000 leaves 6000 = 0x1770, and of 0x1000FA5 the low 24
// bits, 5, remain.
TEST(CA1, EncodesActions) {
  expectCases(tCA1Command(),
              {
                  {kLatching, "", "", {}},
                  {kLatching, "+9", "0100AAA6", {9}},
                  {kLatching, "+16", "02000009", {16}},
                  {kLatching, "+273", "22000002", {273}},
                  {kLatching, "+273 +274 && -273", "22000006 2F000588 22000004", {274}},
                  {kCounted, "+8 +9 -8", "0100AAA6", {9}},
                  {kLatching, "+0 & t8 +1", "0000AAA5", {0, 1}},
                  {kLatching, "+0 +8 +1", "0000AAA9 0100AAA9 0000AAA5", {0, 1, 8}},
                  {kLatching, "d3000", "23000000 2F000000", {}},
                  {kLatching, "&& d3000 d10000", "2F000588 23000000 2F000000 23000000 2F001770", {}},
                  {kLatching, "d0x1000FA5", "23000000 2F000005", {}},
                  {kScan, "sa1 wft111", "2F000588 2D000006 2C000027", {}},
              },
              withBank34());
}

TEST(CA1, MapsTriggerLines) {
  // The columns are the line, the low part of the send word and that of the wait word: 111 gives
  // 2D000007 and 2C000027.
  const u32 kLines[][3] = {{0, 0, 4},     {1, 6, 6},   {2, 0, 0},     {3, 0, 3},     {110, 0, 0}, {111, 7, 39},
                           {118, 14, 46}, {119, 0, 0}, {1000, 0, 33}, {1001, 4, 50}, {1002, 0, 0}};
  tCA1Command encoder;
  for (const auto& [line, output, source] : kLines) {
    tSmallSwitch device;
    device.immediate(encoder, "sa" + std::to_string(line) + " wft" + std::to_string(line));
    EXPECT_THAT(device.words, ElementsAre(0x2F000588, 0x2D000000 | output, 0x2C000000 | source)) << line;
  }
}

TEST(CA1, AShortSettlingTimeWraps) {
  tCA1Command encoder;
  tSmallSwitch device;
  device.setSettlingTimes(1000, 1000);
  // 1000 - 4000 + 416 is -2584, whose low 24 bits are FFF5E8.
  EXPECT_EQ(device.immediate(encoder, "&&"), "2FFFF5E8");
}

TEST(CA1, Transitions) {
  tCA1Command encoder;
  tSmallSwitch device(kLatching, withBank34());
  EXPECT_EQ(device.transition(encoder), "3E000000 00000000 01000000 02000000 2F000588");
  device.close({1, 273});
  EXPECT_EQ(device.transition(encoder), "3E000000 00000004 01000000 02000000 2F000588");
  // The first pass opens with field 2 and leaves relay 1 at 0, hence AAA2; after the wait the
  // second pass writes 1 for it and 0 for the relays that are open.
  EXPECT_EQ(device.transition(encoder, kOptimizationOpenThenClose),
            "0000AAA2 0100AAAA 0200000A 2F000588 22000002 00000004 01000000 02000000 2F000588");
}

TEST(CA1, RefusesRelayGroups) {
  tCA1Command encoder;
  tSmallSwitch device;
  EXPECT_EQ(encoder.getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(device.status), 4000u);
  EXPECT_EQ(device.group(encoder, 0, 1, 1), "0000DEAD");
  EXPECT_THAT(device.status, FailedAt(-223100, "tCA1Command", 134));
}

// The bank starts at bit 16. Field 3 leaves a relay alone, 1 closes it, and 2 opens it if
// latching, 0 if not. Joined actions are combined by AND: FFFD for +0 and FFF7 for +1 make FFF5,
// while 1 and 2 for one relay make 0.
TEST(CA2, EncodesRelays) {
  expectCases(t6421Command(), {
                                  {kLatching, "+9", "0001FFF7", {9}},
                                  {kLatching, "-9", "0001FFFB", {}},
                                  {kNonLatching, "-9", "0001FFF3", {}},
                                  {kLatching, "+0 & +1", "0000FFF5", {0, 1}},
                                  {kLatching, "+0 +8 -0", "0000FFFD 0001FFFD 0000FFFE", {8}},
                                  {kLatching, "+0 -0", "0000FFFC", {}},
                                  {kNonLatching, "+0 -0", "0000FFFC", {}},
                                  {kNonLatching, "-0 +0", "0000FFFC", {}},
                              });
}

// A close and an open of one relay merge to field 0, which releases a non-latching coil and pulses neither coil of a
// latching relay. The model takes what the word does.
TEST(CA2, AMergedWordMovesTheModelAsItMovesTheRelays) {
  const struct {
    int settings;
    tIDs closed;  // before, with one counted closure each where the switch counts them
    const char* actions;
    const char* words;
    tIDs closedAfter;
    u32 holds;   // of relay 0 afterwards, where closures are counted
    u32 driven;  // coils marked driven afterwards, which only latching relays have
  } kCases[] = {
      {kLatching, {}, "+0 -0", "0000FFFC", {}, 0, 0},
      {kLatching, {0}, "+0 -0", "0000FFFC", {0}, 0, 0},
      {kLatching, {0}, "-0 +0", "0000FFFC", {0}, 0, 0},
      {kLatching, {}, "-0 +0 +1", "0000FFF4", {1}, 0, 1},
      {kLatching | kScan, {0}, "-0 +0", "0000FFFC", {0}, 0, 0},
      {kNonLatching, {0}, "-0 +0", "0000FFFC", {}, 0, 0},

      // The release that leaves a closure gives its field back the value that the word held before it.
      {kNonLatching | kCounted, {}, "+0 +0 -0", "0000FFFD", {0}, 1, 0},
      {kNonLatching | kCounted, {0}, "+0 -0", "0000FFFD", {0}, 1, 0},
      {kNonLatching | kCounted, {}, "+0 -0", "0000FFFC", {}, 0, 0},
      {kNonLatching | kCounted, {0}, "-0 -0", "0000FFFC", {}, 0, 0},
      {kNonLatching | kCounted, {0}, "-0 +0", "0000FFFC", {}, 0, 0},
      {kNonLatching | kCounted, {0, 1}, "+0 -1 +1 -0", "0000FFF1", {0}, 1, 0},
  };
  // In the last row relay 0 goes to two closures and back to one, so its field ends at 1. Relay 1
  // loses its closure, which puts 0 in its field, and the close after it cannot bring the 1 back
  // by AND. The word is FFF1 and relay 1 ends open.
  t6421Command encoder;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.actions) + " with settings " + std::to_string(c.settings));
    tSmallSwitch device(c.settings);
    device.close(c.closed);
    EXPECT_EQ(device.encode(encoder, c.actions), c.words);
    EXPECT_EQ(device.closed(), c.closedAfter);
    EXPECT_EQ(device.relays().findRelay(0, 0)->useCount, c.holds);
    EXPECT_EQ(device.relays().getDrivenCount(), c.driven);
    EXPECT_OK(device.status);
  }

  // The encoders that share the writer.
  tCA23453Command model3453;
  tSmallSwitch latching;
  EXPECT_EQ(latching.immediate(model3453, "+9 -9"), "0001FFF3");
  EXPECT_THAT(latching.closed(), IsEmpty());
  t6407Command model6407;
  tSmallSwitch counting(kNonLatching | kCounted);
  EXPECT_EQ(counting.immediate(model6407, "+0 +0 -0", true), "0000FFFD");
  EXPECT_THAT(counting.closed(), ElementsAre(0));
}

// From t1 on, a delay goes behind 2A480000 less 4000, so 5000 waits 1000 = 0x3E8, while 3999 after
// a settling wait is written as it is. After a relay or a wait for a trigger even 100 goes that
// way, with nothing left to wait.
TEST(CA2, WaitsAndPowersDown) {
  expectCases(t6421Command(),
              {
                  {kLatching, "d5000", "2A480000 2F0003E8", {}},
                  {kLatching, "&& d3999 d4000", "2F000588 2F000F9F 2A480000 2F000000", {}},
                  {kLatching, "sa1 d100 +0 d100", "2F000588 2D000006 2F000064 0000FFFD 2A480000 2F000000", {0}},
                  {kLatching, "wft1 && wft1 d100", "2C000006 2F000588 2C000006 3F000000 2A480000 2F000000", {}},
                  {kLatching, "&& +0 wft1", "2F000588 0000FFFD 2C000006", {0}},
                  {kPowerDownFlag, "&& d100", "2F000588 3F000000 2F000588 2F000064", {}},
                  {kScan | kPowerDownFlag,
                   "&& d100 wft1",
                   "2F000588 3F000000 2A480000 2F000000 3F000000 2C000006 3F000000",
                   {}},
                  {kNonLatching | kScan | kPowerDownFlag, "&& d100 wft1", "2F000588 2F000064 2C000006", {}},
              });
  expectCases(tXX14Command(), {{kLatching, "d100", "2A1F0000 2F000064", {}}});
}

// Two relays to a group, t1 750.
TEST(CA2, FlushesTheDriveOfLatchingRelays) {
  // The flush 3C0002EE, with 750 in it, follows the word that brings the driven relays above two;
  // relays joined to that word still go ahead of it. Relays are counted, not actions, so +0 +8 -0
  // -8 needs none. The relays of the word before a flush count on: relay 8 with 16 and 0 makes
  // three again. The scan is written without a flush.
  expectCases(
      tXX37Command(),
      {
          {kLatching, "+0 -1 +8", "0000FFF9 0001FFFD 3C0002EE", {0, 8}},
          {kLatching, "+0 +1 +8 +9 +10", "0000FFF5 0001FFD5 3C0002EE", {0, 1, 8, 9, 10}},
          {kLatching, "+0 +1 +8 +16 +0", "0000FFF5 0001FFFD 3C0002EE 0002FFFD 0000FFFD 3C0002EE", {0, 1, 8, 16}},
          {kLatching, "+0 +8 -0 -8", "0000FFFD 0001FFFD 0000FFFE 0001FFFE", {}},
          {kScan, "+0 +1 +8", "0000FFF5 0001FFFD", {0, 1, 8}},
      });
}

TEST(CA2, CountsClosures) {
  constexpr int kCounting = kNonLatching | kCounted;
  // A release that leaves a closure writes field 3 in a new word, hence 0000FFFF, but in a joined
  // word the field goes back to its earlier value. A release with nothing to release still writes
  // a word.
  expectCases(t6421Command(), {
                                  {kCounting, "+0 && +0 && -0", "0000FFFD 2F000588 0000FFFD 2F000588 0000FFFF", {0}},
                                  {kCounting, "+0 +0 -0", "0000FFFD", {0}},
                                  {kCounting, "-0", "0000FFFF", {}},
                                  {kCounting | kScan, "+0 +0 +1 && -1 -0", "0000FFF5 2F000588 0000FFF3", {0}},
                                  {kCounting, "+0 && -0 -0", "0000FFFD 2F000588 0000FFFC", {}},
                              });
}

TEST(CA2, RefusesToCountWhereItCannot) {
  t6421Command encoder;
  // The refused close leaves no word, as it leaves no closed relay.
  tSmallSwitch latching(kCounted);
  EXPECT_EQ(latching.encode(encoder, "+0 +8"), "");
  EXPECT_THAT(latching.status, FailedAt(-223100, "tCA2Command", 988));
  EXPECT_THAT(latching.closed(), IsEmpty());

  tSmallSwitch scanning(kCounted | kScan);
  EXPECT_EQ(scanning.encode(encoder, "&& +0"), "2F000588 3F000000");
  EXPECT_THAT(scanning.status, FailedAt(-223100, "tCA2Command", 988));

  tXX63Command microwave;
  tSmallSwitch nonLatching(kNonLatching | kCounted);
  EXPECT_EQ(nonLatching.encode(microwave, "+0"), "");
  EXPECT_THAT(nonLatching.status, FailedAt(-223100, "tCA2Command", 988));
  EXPECT_THAT(nonLatching.closed(), IsEmpty());

  tSmallSwitch grouped(kNonLatching | kCounted);
  // Unlike tCA1Command, which leaves the list alone, this encoder has emptied it before it refuses
  // the group.
  EXPECT_EQ(grouped.group(encoder, 0, 1, 1), "");
  EXPECT_THAT(grouped.status, FailedAt(-223100, "tCA2Command", 373));
}

TEST(CA2, WritesRelayGroups) {
  tXX37Command encoder;
  tSmallSwitch latching(kLatching, firstRelays(64));
  // Group 1 is relays 32 to 63. The mask picks bits 0, 1 and 31, so the state bits 28 to 30 are
  // ignored: relay 32 closes, 33 opens and 63 closes. Banks 5 and 6 have no picked relay and no
  // word, and three driven relays bring the flush.
  EXPECT_EQ(latching.group(encoder, 1, 0x80000003, 0xF0000001), "0004FFF9 00077FFF 3C0002EE");
  EXPECT_THAT(latching.closed(), ElementsAre(32, 63));

  tSmallSwitch nonLatching(kNonLatching);
  nonLatching.close({1, 2});
  EXPECT_EQ(nonLatching.group(encoder, 0, 0x0303, 0x0301), "0000FFF1 0001FFF5");
  EXPECT_THAT(nonLatching.closed(), ElementsAre(0, 2, 8, 9));
}

TEST(CA2, RollsBackAtTheDriveLimit) {
  // When more relays are closed than the limit allows, the changes are taken back in the order in
  // which they were made. In the fourth row, opening 16 makes room for 0, then 8 is one too many,
  // and the undo closes 16 and opens 0 and 8. An undo in the bank of the last word joins it: FFC1
  // has 1 for relay 0, which an AND with the 0 of -0 would have lost. The limit is looked at after
  // a whole bank word, so FFC0 names three relays.
  const struct {
    int settings;
    i32 limit;
    tIDs closed;  // before and after
    const char* actions;
    const char* words;
  } kCases[] = {
      {0, 1, {}, "+0 +8 +16", "0000FFFD 0001FFFD 0000FFFC 0001FFFC"},
      {0, 0, {}, "+0 &&", "0000FFFC"},
      {0, -2, {}, "+0 +1 +2", "0000FFC0"},
      {0, 1, {16}, "-16 +0 +8", "0002FFFC 0000FFFD 0001FFFD 0002FFFD 0000FFFC 0001FFFC"},
      {0, 0, {}, "-0 +8", "0000FFFC 0001FFFC"},   // 0 was open, and is not closed
      {0, 1, {0}, "+0 +8", "0000FFFD 0001FFFC"},  // 0 was closed, and is not opened
      {0, 1, {0}, "-0 +1 +2", "0000FFC1"},        // the close of 0 is not lost in the merge
      {kCounted, 1, {0}, "+0 +8", "0000FFFD 0001FFFC"},
  };
  tXX37Command encoder;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.actions);
    tSmallSwitch device(c.settings);
    device.setNonLatching(c.limit);
    device.close(c.closed);
    EXPECT_EQ(device.encode(encoder, c.actions), c.words);
    EXPECT_EQ(device.result, 1u);
    EXPECT_EQ(device.closed(), c.closed);
    EXPECT_OK(device.status);
  }
}

TEST(CA2, WithoutALimitNothingIsRolledBack) {
  expectCases(tXX13Command(), {{kNonLatching, "+0 +1 +2", "0000FFD5", {0, 1, 2}}});

  tXX37Command encoder;
  tSmallSwitch device;
  device.setNonLatching(tSwitchState::kNoDriveLimit);
  EXPECT_EQ(device.immediate(encoder, "+0 +1 +2"), "0000FFD5");
}

// What non-latching hardware has closed after the words.
tIDs execute(const tCommandWords& words, const tIDs& closedBefore) {
  std::set<u32> closed(closedBefore.begin(), closedBefore.end());
  for (const u32 word : words) {
    // Words with a top byte, such as waits, move no relay. In a bank word, each two-bit field is
    // one place: 1 closes, 0 opens, and 3 changes nothing.
    for (u32 index = 0; index < 8 && word >> 24 == 0; ++index) {
      const u32 id = (word >> 16) * 8 + index;
      if ((word >> 2 * index & 3) == 1) closed.insert(id);
      if ((word >> 2 * index & 3) == 0) closed.erase(id);
    }
  }
  return {closed.begin(), closed.end()};
}

TEST(CA2, AnyRollbackLeavesHardwareAndModelAsTheyWere) {
  const tIDs ids = {0, 1, 2, 8, 9, 10};
  std::mt19937 random(1);
  t6421Command encoder;
  int rollbacks = 0;
  for (int round = 0; round < 500; ++round) {
    tSmallSwitch device(round % 2 ? kCounted : 0, ids);
    device.setNonLatching(3);
    // At most three relays start closed, which the limit of 3 still allows, so a rollback comes
    // from the actions.
    for (int i = 0; i < 3; ++i) device.close({ids[random() % 6]});
    // A closure count that is off by one can leave the set of closed relays right, so the counts
    // are compared as well.
    const auto useCounts = [&] {
      tIDs counts;
      for (const u32 id : ids) counts.push_back(device.relays().findRelay(id / 8, id % 8)->useCount);
      return counts;
    };
    const tIDs closed = device.closed();
    const tIDs counts = useCounts();

    std::string actions;
    for (int i = 0; i < 12; ++i) {
      actions += (random() % 2 ? "+" : "-") + std::to_string(ids[random() % 6]) + (random() % 4 ? " " : " && ");
    }
    device.encode(encoder, actions);
    if (device.result == 0) continue;
    ++rollbacks;
    ASSERT_EQ(execute(device.words, closed), closed) << actions;
    ASSERT_EQ(device.closed(), closed) << actions;
    ASSERT_EQ(useCounts(), counts) << actions;
  }
  // Rounds within the limit are skipped above, so enough others have to remain for the test to
  // mean something.
  EXPECT_GT(rollbacks, 100);
}

TEST(CA2, AScanEndsAtTheDriveLimit) {
  t6421Command encoder;
  tSmallSwitch device;
  device.setNonLatching(1);
  tActionTableSpecification table = actionTable({1, 1, 1});
  EXPECT_EQ(device.scan(encoder, "+0 +8 &&", &table), "0000FFFD 0001FFFD 0000FFFC 0001FFFC");
  // The entry that breaks the limit is given its own word and the two that undo, 1 + 2 = 3; the
  // entry after it gets none.
  EXPECT_THAT(wordCountsOf(table), ElementsAre(1, 3, 0));
  EXPECT_OK(device.status);
}

// Opening first skips the relays to be closed: AAAE has 3 for relay 1 and 2 for the rest, and
// 0000000C is the same with the 0 that opens non-latching relays. Places without a relay keep 3,
// as in 0002FFFB, where 17 is the one to open.
TEST(CA2, Transitions) {
  const struct {
    int settings;
    tSwitchStateTransitionOptimizationType optimization;
    const char* words;
  } kCases[] = {
      {kLatching, kOptimizationResetThenClose, "3E000000 0000FFF7 0001FFFF 0002FFFD 2F000588"},
      {kNonLatching, kOptimizationResetThenClose, "3D000000 0000FFF7 0001FFFF 0002FFFD 2F000588"},
      {kLatching, kOptimizationOpenThenClose,
       "3D000000 0000AAAE 0001AAAA 0002FFFB 2F000588 0000FFF7 0001FFFF 0002FFFD 2F000588"},
      {kNonLatching, kOptimizationOpenThenClose,
       "0000000C 00010000 0002FFF3 2F000588 0000FFF7 0001FFFF 0002FFFD 2F000588"},
  };
  t6421Command encoder;
  for (const auto& c : kCases) {
    tSmallSwitch device(c.settings);
    device.close({1, 16});
    EXPECT_EQ(device.transition(encoder, c.optimization), c.words);
    EXPECT_THAT(device.closed(), ElementsAre(1, 16));
  }
}

TEST(CA2, ATransitionCountsDrivenRelaysAfresh) {
  tXX37Command encoder;
  tSmallSwitch device;
  device.immediate(encoder, "+0 +1 +8 -9");
  // Relays 8 and 9 were in the last word of the actions. Had the transition still counted them as
  // driven, relays 0 and 1 would bring the flush after bank 0 instead of bank 1.
  EXPECT_EQ(device.transition(encoder), "3E000000 0000FFF5 0001FFFD 3C0002EE 0002FFFF 2F0010CE");
  EXPECT_EQ(device.relays().getDrivenCount(), 1u);
}

// With t1 10000 the settling wait wraps to 2FFFEE18.
TEST(Microwave, PowersDownAfterEveryRelay) {
  // 5000 - 10000 + 416 is -4584, FFEE18 in 24 bits. Each relay has a word, a settling wait and
  // 3F000000 of its own, so +0 +1 is not joined, and an && between the two adds nothing.
  expectCases(
      tXX64Command(),
      {
          {kLatching, "+0 +1", "0000FFFD 2FFFEE18 3F000000 0000FFF7 2FFFEE18 3F000000", {0, 1}},
          {kLatching, "+0 && +1", "0000FFFD 2FFFEE18 3F000000 0000FFF7 2FFFEE18 3F000000", {0, 1}},
          {kNonLatching, "-0 && && d5 wft1", "0000FFFE 2FFFEE18 3F000000 2FFFEE18 2F000005 2C000006 3F000000", {}},
          {kLatching, "+0 && d5", "0000FFFD 2FFFEE18 3F000000 2A1F0000 2F000000", {0}},
          {kLatching, "+0 wft1", "0000FFFD 2FFFEE18 3F000000 2C000006", {0}},
          {kPowerDownFlag, "+0 &&", "0000FFFD 2FFFEE18 3F000000 2FFFEE18", {0}},
          {kScan, "&& d5", "2FFFEE18 3F000000 2A1F0000 2F000000 3F000000", {}},
      });
}

TEST(Microwave, SettlesAfterEveryConnection) {
  const tTerminalAction connect(tAction::kConnectPath, u"a", u"b");
  const tTerminalAction disconnect(tAction::kDisconnectRoute, {u"a", u"r", u"b"});
  const tTerminalAction settle{tAction(tAction::kSettle)};
  const tTerminalAction trigger{tAction(tAction::kSendTrigger)};
  // The action that follows the list is passed as next. When that is a settle, none is added after
  // the last disconnect, just as none is added before a settle within the list.
  const auto expanded = [](tTerminalActions actions, tAction::tType next) {
    tStatus2 status;
    tXX63Command().getCommandExpandedTerminalActions(next, actions, status);
    return actions;
  };
  EXPECT_THAT(expanded({connect, disconnect}, tAction::kNoSettle), ElementsAre(connect, settle, disconnect, settle));
  EXPECT_THAT(expanded({connect, disconnect}, tAction::kSettle), ElementsAre(connect, settle, disconnect));
  EXPECT_THAT(expanded({connect, settle, trigger}, tAction::kNone), ElementsAre(connect, settle, trigger));
}

TEST(CA3, WaitsByTheSettlingTimesOfTheDevice) {
  // Delays are measured against the settling time of 5000, not a fixed t1: 8000 leaves 3000 =
  // 0xBB8, and 4999 is written whole. The settling wait itself is 0.
  expectCases(t6407Command(), {
                                  {kLatching, "d8000", "00000000 2F000BB8", {}},
                                  {kLatching, "+0 && d4999", "0000FFFD 2F000000 2F001387", {0}},
                                  {kLatching, "sa1 wft1 d5", "2F000000 2D000006 2C000006 3F000000 2F000005", {}},
                                  {kPowerDownFlag, "&& d5", "2F000000 3F000000 2F000005", {}},
                                  {kScan, "&& d5 d5", "2F000000 3F000000 2F000005 3F000000 2F000005 3F000000", {}},
                                  {kNonLatching | kScan | kPowerDownFlag, "&& wft1", "2F000000 2C000006", {}},
                              });

  t6407Command encoder;
  tTestSwitch unset(firstRelays(8));
  EXPECT_EQ(unset.immediate(encoder, "d8000"), "00000000 2F000000");
  EXPECT_EQ(unset.transition(encoder), "3E000000 0000FFFF 2F000000");
}

TEST(CA3, StopsAtTheDriveLimitWithoutUndoing) {
  t6407Command encoder;
  tSmallSwitch device;
  device.setNonLatching(0);
  // The undo of tXX37Command would turn this word into 0000FFFC; here relay 0 stays closed and 8
  // is not tried.
  EXPECT_EQ(device.immediate(encoder, "+0 +8"), "0000FFFD");
  EXPECT_EQ(device.result, 1u);
  EXPECT_THAT(device.closed(), ElementsAre(0));
}

TEST(FixedOrder, Transitions) {
  tCA26473Command model6473;
  // Banks 0 to 5 are written whatever the switch has, so 3 to 5, which have no relays here, get
  // FFFF.
  tSmallSwitch small(kNonLatching);
  EXPECT_EQ(small.transition(model6473),
            "3D000000 0000AAAA 0001AAAA 2F000588 0000FFFF 0001FFFF 0002FFFA 0003FFFF 0004FFFF 0005FFFF 2F000588");

  // The 25th driven relay is in bank 7, and after that flush in bank 3; then in banks 8 and 11.
  tCA23453Command model3453;
  // 96 relays fill banks 0 to 11, and 24 driven ones make a group. The first pass leaves relay 0
  // at field 3, so banks 0, 1 and 6 drive 7 + 8 + 8 = 23 and bank 7 goes over. Its eight relays
  // count on after the flush: with relay 0 and bank 2 they make 17, and bank 3 brings 25.
  tSmallSwitch large(kLatching, firstRelays(96));
  large.close({0, 17});
  large.state.getTopologyNameRef(large.status) = u"6473/Independent";
  EXPECT_EQ(
      large.transition(model3453),
      "3D000000 0000AAAB 0001AAAA 0006AAAA 0007AAAA 3C000FA0 2F000588 0000FFFD 0001FFFF 0006FFFF 0007FFFF "
      "0002AAA6 0003AAAA 3C000FA0 0004AAAA 0005AAAA 0008AAAA 3C000FA0 0009AAAA 000AAAAA 000BAAAA 3C000FA0 2F000588");
}

TEST(FixedOrder, RefusesTransitions) {
  tCA26473Command encoder;
  tSmallSwitch unknown;
  EXPECT_EQ(unknown.transition(encoder, kOptimizationResetThenClose, kTransitionFromUnknownState), "0000DEAD");
  EXPECT_THAT(unknown.status, FailedAt(-223124, "tCommon3453And6473Command", 336));

  tSmallSwitch independent;
  // The name is matched without regard to case, and this encoder has no transition for it, though
  // tCA23453Command above has one.
  independent.state.getTopologyNameRef(independent.status) = u"6473/INDEPENDENT";
  independent.transition(encoder);
  EXPECT_THAT(independent.status, FailedAt(-223124, "tCommon3453And6473Command", 336));
}

TEST(FixedOrder, GuardsScansInAnIndependentTopology) {
  // A scan is refused when the topology is independent, the flag is set and a relay is closed. The
  // accepted rows each lack one of the three.
  const struct {
    const char16_t* topology;
    u32 flag;
    tIDs closed;
    bool refused;
  } kCases[] = {
      {u"3453/independent", 1, {1}, true}, {u"6473/Independent", 1, {1}, true}, {u"3453/Independent", 0, {1}, false},
      {u"3453/Independent", 1, {}, false}, {u"3453/Mux", 1, {1}, false},
  };
  tCA26473Command encoder;
  for (const auto& c : kCases) {
    tSmallSwitch device;
    device.state.getTopologyNameRef(device.status) = c.topology;
    device.state.getxx28MakeSureHWIsResetBeforeScanningInIndepRef(device.status) = c.flag;
    device.close(c.closed);
    EXPECT_EQ(device.scan(encoder, "+9"), c.refused ? "0000DEAD" : "0001FFF7");
    EXPECT_EQ(testing::Value(device.status, FailedAt(-200199, "tCommon3453And6473Command", 130)), c.refused);
  }
}

template <typename tEncoder>
class CAEncoder : public testing::Test {
 protected:
  tEncoder encoder;
};

using tFamilies = testing::Types<tCA1Command, t6421Command, tXX63Command, t6407Command, tCA23453Command>;
TYPED_TEST_SUITE(CAEncoder, tFamilies, );

TYPED_TEST(CAEncoder, AnUnknownRelayEndsTheListAndAFailureEverything) {
  tSmallSwitch device;
  EXPECT_EQ(device.immediate(this->encoder, "wft1 +99 +0"), "2C000006");
  EXPECT_THAT(device.status, HasCode(-200202));

  // The status still holds the failure, so these calls return before they even empty the list, and
  // the word of the first one remains.
  EXPECT_EQ(device.immediate(this->encoder, "+0"), "2C000006");
  EXPECT_EQ(device.scan(this->encoder, "+0"), "2C000006");
  EXPECT_EQ(device.group(this->encoder, 0, 1, 1), "2C000006");
  EXPECT_EQ(device.transition(this->encoder), "2C000006");
  EXPECT_THAT(device.closed(), IsEmpty());
}

TYPED_TEST(CAEncoder, ReportsRunningOutOfMemory) {
  const tRelayActions actions = relayActions("+0 && d5 +8 sa1 wft1 -0 +16 +1");
  for (tAllocationSweep sweep; sweep.next();) {
    tSmallSwitch device;
    // With a limit of 2 the last +1 is a third closed relay beside 8 and 16, so in an encoder that
    // undoes, the rollback is swept too. After a failure the second call finds the failed status
    // and must not replace it.
    device.setNonLatching(2);
    sweep.run([&] {
      this->encoder.getImmediateCommands(actions, device.words, device.state, false, device.status);
      tCommandWords words;
      this->encoder.getSwitchStateTransitionCommands(words, device.state, kTransitionFromKnownState,
                                                     kOptimizationOpenThenClose, device.status);
    });
    ASSERT_THAT(device.status, HasCode(sweep.hasFailed() ? kStatusOutOfMemory : 0));
  }
}

}  // namespace
}  // namespace nRELVO100
