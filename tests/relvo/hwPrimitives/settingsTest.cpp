/*
 * Pins the exact 32-bit words that the settings of three hardware primitives write to a block, and
 * checks that reading those words restores the settings. Two helpers form the two directions, one
 * from settings to words and one from words to settings, and expectStream joins them with a clone
 * and an instance made by class name. The other tests build on the same helpers to look at
 * copying, at setters called with a failed status, and at a result that travels as the last word.
 * Since words are compared by position, a change in the order or width of a streamed field shows
 * up here.
 */
#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/hwPrimitives/tFIFOSettings.h"
#include "relvo/hwPrimitives/tSoftwareTriggerSettings.h"
#include "relvo/hwPrimitives/tTimingSettings.h"
#include "support/status.h"

namespace nRELVO100 {
namespace {

using nQVBROD100::tPrimitiveSettings;
using tBlock = nQVBROD100::tGrowableControlParameterBlock;
using tWords = std::vector<u32>;

// Just one low byte is set in each 32-bit quarter, so a stream shows this GUID as 0xD1, 0xD2,
// 0xD3, 0xD4. The bytes that the initializer leaves out are zero.
const tGUID kDevice(tYZGUID{0xD1, 0xD2, 0, {0xD3, 0, 0, 0, 0xD4}});

// The tests' strings fill whole words.
tWords streamOf(const tPrimitiveSettings& settings) {
  tStatus2 status;
  tBlock block;
  settings.writeExternal(block, status);
  tWords words;
  while (status.isNotFatal() && block.getUnreadSize() != 0) words.push_back(block.readU32(status));
  EXPECT_OK(status);
  return words;
}

// Returns the status instead of expecting success, because callers also feed it word lists that
// must fail. The block is new for each call, so reading starts at the first word.
tStatus2 read(tPrimitiveSettings& settings, std::span<const u32> words) {
  tStatus2 status;
  tBlock block;
  for (const u32 word : words) block.writeU32(word, status);
  settings.readExternal(block, status);
  return status;
}

// The three words are a runtime primitive ID of 0, a count of 0 lists of primitives, and the
// result code.
tStatus2 readResult(tSoftwareTriggerSettings& settings, i32 code) {
  return read(settings, tWords{0, 0, static_cast<u32>(code)});
}

// The settings and their clone write the words; an instance made by name reads them all, and fails on fewer.
void expectStream(const tPrimitiveSettings& settings, const char* className, const tWords& words) {
  tStatus2 status;
  EXPECT_EQ(streamOf(settings), words);
  EXPECT_EQ(streamOf(*nQVVANT100::adoptAs<tPrimitiveSettings>(settings.clone(status), status)), words);

  const auto fresh = nQVVANT100::createByName<tPrimitiveSettings>(className, status);
  ASSERT_OK(status);
  // Tries every proper prefix, from no words at all to all but the last. The same instance then
  // reads the full list, so a value left over from a read that broke off would show in the last
  // comparison.
  for (std::size_t size = 0; size < words.size(); ++size) {
    EXPECT_THAT(read(*fresh, {words.data(), size}), HasCode(kStatusBlockExhausted)) << size;
  }
  EXPECT_OK(read(*fresh, words));
  EXPECT_EQ(streamOf(*fresh), words);
}

TEST(FIFOSettings, Stream) {
  tFIFOSettings settings;
  expectStream(settings, "nRELVO100::tFIFOSettings", {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 10110});

  tStatus2 status;
  settings.setRuntimePrimitiveID(9, status);
  settings.setAccessoryAdditionalEmptyTerminals({u"c0"}, status);
  settings.setTopologyName(u"4x", status);
  settings.setCommandClass("tCA1", status);
  settings.setMaxScanlistEntryExecuteTime(500, status);
  settings.setContinuous(0, status);
  settings.setStartEnforcesWaitingForTrigger(2, status);
  settings.setReserveHVAB(3, status);
  settings.setDeviceGUID(kDevice, status);
  settings.setBreakMode(nQVTQXA100::kNoBreak, status);
  // A string is its length and then its characters: u"4x" gives 2 and 0x00780034, two 16-bit units
  // with the first in the low half, while "tCA1" gives 4 and 0x31414374, four single bytes.
  expectStream(settings, "nRELVO100::tFIFOSettings",
               {9, 0, 1, 1, 2, 0x00300063, 2, 0x00780034, 4, 0x31414374, 500, 0, 2, 3, 0xD1, 0xD2, 0xD3, 0xD4, 10227});
}

TEST(FIFOSettings, OnlyAShallowCopyLeavesTheScanListOut) {
  // Word 1 is the number of terminal path actions and word 2 the flag that a shallow copy clears.
  const auto countAndFlag = [](const tFIFOSettings& settings) {
    const tWords words = streamOf(settings);
    return std::pair(words[1], words[2]);
  };
  tStatus2 status;
  tFIFOSettings full, copy;
  full.setTerminalPathActions({tTerminalAction(tAction::kConnectPath, u"r0", u"c0")}, status);
  full.setTopologyName(u"4x", status);
  ASSERT_OK(read(copy, streamOf(full)));
  EXPECT_EQ(copy.getTerminalPathActions(status), full.getTerminalPathActions(status));
  EXPECT_EQ(streamOf(tFIFOSettings(full)), streamOf(full));

  // The copy held an action from the read above, so a shallow copy drops the target's own list as
  // well as leaving out the source's.
  EXPECT_EQ(countAndFlag(copy.shallowCopy(full)), std::pair(0u, 0u));
  EXPECT_EQ(copy.getTopologyName(status), u"4x");
  // Assignment does not carry the cleared flag over: full ends with no actions, but with its flag
  // at 1. Below, setting a list, even an empty one, raises the flag again.
  EXPECT_EQ(countAndFlag(full = copy), std::pair(0u, 1u));
  copy.setTerminalPathActions({}, status);
  EXPECT_EQ(countAndFlag(copy), std::pair(0u, 1u));
}

TEST(FIFOSettings, OnlyTheBreakModeIsSetAfterAFailure) {
  tStatus2 failed = statusWith(-1);
  tFIFOSettings settings;
  settings.setContinuous(0, failed);
  settings.setBreakMode(nQVTQXA100::kNoBreak, failed);
  // The default of 1 is still there, so the setter did nothing under the failed status. Both
  // getters answer with the stored value despite that status.
  EXPECT_EQ(settings.getContinuous(failed), 1u);
  EXPECT_EQ(settings.getBreakMode(failed), nQVTQXA100::kNoBreak);
}

TEST(TimingSettings, Stream) {
  tStatus2 status;
  tTimingSettings settings;
  settings.setRuntimePrimitiveID(9, status);
  // The change is made through the reference alone and still appears as the third word, 300, so
  // the reference must lead to the object that is streamed.
  settings.getTimingInfoRef(status).setCloseSettlingTime(300, status);
  settings.setDeviceGUID(kDevice, status);
  expectStream(settings, "nRELVO100::tTimingSettings", {9, ~0u, 300, 0, ~0u, ~0u, ~0u, 0, ~0u, 0xD1, 0xD2, 0xD3, 0xD4});
}

TEST(SoftwareTriggerSettings, Stream) {
  tStatus2 status;
  tSoftwareTriggerSettings settings;
  settings.setRuntimePrimitiveID(9, status);
  settings.setPrimitivesToTrigger({{1, 2}, {}}, status);
  // After the ID come the count of lists, 2, then the first list as 2, 1, 2, then the empty one as
  // 0, and last the result, 0.
  expectStream(settings, "nRELVO100::tSoftwareTriggerSettings", {9, 2, 2, 1, 2, 0, 0});
}

TEST(SoftwareTriggerSettings, AStreamedFailureBecomesTheResultAndFailsTheRead) {
  tStatus2 status;
  tSoftwareTriggerSettings settings;
  EXPECT_THAT(readResult(settings, -200193), HasCode(-200193));
  EXPECT_THAT(settings.getStatus(status), FailedAt(-200193, "tSoftwareTriggerSettings", 341));
  EXPECT_EQ(streamOf(settings).back(), static_cast<u32>(-200193));
  // A read replaces the stored result, so 0 wipes out -200193. Assignment, in the next test,
  // merges instead.
  EXPECT_OK(readResult(settings, 0));
  EXPECT_OK(settings.getStatus(status));
}

TEST(SoftwareTriggerSettings, AssignmentMergesTheResult) {
  // The first nonzero code stays, except that an error replaces a warning: 5 then 6 stays 5, 5
  // then -7 becomes -7, and -7 then -8 stays -7.
  const i32 kTargetSourceAndResult[][3] = {{0, 5, 5}, {5, 0, 5}, {5, 6, 5}, {5, -7, -7}, {-7, -8, -7}};
  for (const auto& [before, other, after] : kTargetSourceAndResult) {
    tStatus2 status;
    tSoftwareTriggerSettings target, source;
    // The returned status is dropped on purpose in both reads: for a negative code the read itself
    // fails, yet the code is stored.
    readResult(target, before);
    readResult(source, other);
    target = source;
    EXPECT_THAT(target.getStatus(status), HasCode(after));
    target.clearStatus(status);
    EXPECT_OK(target.getStatus(status));
  }
}

}  // namespace
}  // namespace nRELVO100
