/*
 * Checks the 16-bit style words of the PXIA1 encoder, the counting of words per row of an action
 * table, and the bit-field helpers. Encoder tests compare the words and then the relay model,
 * since encoding an immediate action or a group also updates the model. During a scan the table is
 * filled in as actions are consumed, and running out of rows is an error.
 */
#include "relvo/command/bitManipulation.h"
#include "relvo/command/tCA1Command.h"
#include "relvo/command/tPXIA1Command.h"
#include "tTestSwitch.h"

namespace nRELVO100 {
namespace {

using testing::ElementsAre;

TEST(PXIA1, EncodesActions) {
  // The low byte holds eight relays and the next bits their register, so relay 12 is 0110.
  // Settling sets 8000 on the last pending word, and a trigger sent sets C000 on it. With no word
  // pending they need their own, B800 or F800.
  const struct {
    const char* actions;
    tCommandWords words;
    std::vector<u32> closed;
  } kCases[] = {
      {"+3 &&", {0x8008}, {3}},
      {"+3 +12 & +4", {0x0018, 0x0110}, {3, 4, 12}},
      {"+3 && +4", {0x8008, 0x0018}, {3, 4}},
      {"+3 && +4 && &&", {0x8008, 0x8018, 0xB800}, {3, 4}},
      {"+3 +12 && -3", {0x0008, 0x8110, 0x0000}, {12}},
      {"+3 wft1 +4", {0x0008, 0x3200, 0x0018}, {3, 4}},
      {"&&", {0xB800}, {}},
      {"wft1 sa1", {0x3200, 0xF800}, {}},
      {"+3 sa1 sa1", {0xC008, 0xF800}, {3}},
      {"+3 d2000", {0x8008}, {3}},
  };
  tPXIA1Command encoder;
  for (const auto& c : kCases) {
    tTestSwitch device(firstRelays(16));
    // A leftover that the encoder has to discard.
    device.words = {0xDEAD};
    EXPECT_EQ(device.immediate(encoder, c.actions, true), hexOf(c.words)) << c.actions;
    EXPECT_EQ(device.closed(), c.closed) << c.actions;
    EXPECT_OK(device.status);
  }
}

TEST(PXIA1, ADelayBecomesTheAdvanceCompleteDelay) {
  tPXIA1Command encoder;
  tTestSwitch device(firstRelays(16));
  tActionTableSpecification table = actionTable({2, 2});
  // The delay writes no word of its own. The word for wft1 is kept and counted in the second row
  // although +99 then fails.
  EXPECT_EQ(device.scan(encoder, "+3 d2000 wft1 +99", &table), hexOf({0x8008, 0x3200}));
  EXPECT_THAT(device.status, HasCode(-200202));
  EXPECT_EQ(device.timing().getAdvCompleteDelay(device.status), 2000u);
  EXPECT_THAT(wordCountsOf(table), ElementsAre(1, 1));
}

TEST(PXIA1, WritesGroupsAndTransitions) {
  tPXIA1Command encoder;
  tTestSwitch large(firstRelays(64), true);
  large.close({33, 34});
  // Group 1 starts at relay 32. The mask picks 32, 33 and 63; value bits 28 to 30 lie outside it
  // and are ignored. Relay 34 is untouched but shares register 4, so its bit is written again:
  // 0405.
  EXPECT_EQ(large.group(encoder, 1, 0x80000003, 0xF0000001), hexOf({0x0405, 0x0780}));
  EXPECT_THAT(large.closed(), ElementsAre(32, 34, 63));

  tTestSwitch small(firstRelays(16));
  small.close({9});
  // Both registers are cleared and settled, then written with their final contents.
  EXPECT_EQ(small.transition(encoder), hexOf({0x0000, 0x8100, 0x0000, 0x8102}));
}

TEST(ActionTable, LearnsTheWordsOfEachRow) {
  const struct {
    tActionTableSpecification table;
    const char* actions;
    std::vector<u32> wordCounts;
    bool tooManyActions;
  } kCases[] = {
      {actionTable({2, 0, 1}), "+0 && +8", {2, 0, 1}, false},
      {actionTable({0, 3, 0}), "+0 && +8", {0, 3, 0}, false},
      {actionTable({1, 1}), "+0 +1", {1, 0}, false},
      {actionTable({2, 2}), "& d5 +0", {2, 0}, false},
      {actionTable({2, 1, 0}), "+0 && +8 && &&", {2, 1, 0}, true},
      {actionTable({}), "&", {}, true},
  };
  tCA1Command encoder;
  // Copied, because the scan writes into the table.
  for (auto c : kCases) {
    tTestSwitch device(firstRelays(16));
    device.scan(encoder, c.actions, &c.table);
    EXPECT_EQ(wordCountsOf(c.table), c.wordCounts) << c.actions;
    if (c.tooManyActions) {
      EXPECT_THAT(device.status, FailedAt(-223146, "tActionTableSpecificationCommandAdaptor", 70));
    } else {
      EXPECT_OK(device.status);
    }
  }
}

TEST(ActionTable, KeepsRowsWhenResizedAndRefusesOthers) {
  tStatus2 status;
  tActionTableSpecification table = actionTable({1, 2, 3});
  table.setHwCommandCountForRow(0, 7, status);
  table.setHwCommandCountForRow(1, 8, status);
  table.setNumberOfRows(1, status);
  // Row 1 was dropped by the shrink, so it comes back with a count of 0, not 8.
  table.setNumberOfRows(2, status);
  EXPECT_THAT(wordCountsOf(table), ElementsAre(7, 0));
  ASSERT_OK(status);

  for (const auto set :
       {&tActionTableSpecification::setRelayActionCountForRow, &tActionTableSpecification::setHwCommandCountForRow}) {
    tStatus2 outOfRange;
    (table.*set)(2, 1, outOfRange);
    EXPECT_THAT(outOfRange, HasCode(-223100));
  }

  table.setNumberOfRows(UINT64_MAX, status);
  EXPECT_THAT(status, HasCode(kStatusOutOfMemory));
  EXPECT_EQ(table.getNumberOfRows(), 2u);
  // status still holds the out-of-memory code, and the table is emptied all the same.
  table.clear(status);
  EXPECT_EQ(table.getNumberOfRows(), 0u);
}

TEST(BitFields, StayWithinTheWord) {
  // A field running past bit 31 reads as 0, yet setting it writes the bits that fit: {28, 8} puts
  // D in the top digit. Widths of 0 or 33 and a start at 32 change nothing.
  const struct {
    u32 lsb, width, read, afterSetting;
  } kCases[] = {
      {8, 8, 0x56, 0x1234CD78}, {0, 32, 0x12345678, 0xFFFFABCD}, {28, 4, 1, 0xD2345678}, {28, 8, 0, 0xD2345678},
      {4, 0, 0, 0x12345678},    {0, 33, 0, 0x12345678},          {32, 1, 0, 0x12345678},
  };
  for (const auto& c : kCases) {
    u32 word = 0x12345678;
    EXPECT_EQ(nBitManipulation::getField32(word, c.lsb, c.width), c.read) << c.lsb << ", " << c.width;
    nBitManipulation::setField32(word, c.lsb, c.width, 0xFFFFABCD);
    EXPECT_EQ(word, c.afterSetting) << c.lsb << ", " << c.width;
  }
}

}  // namespace
}  // namespace nRELVO100
