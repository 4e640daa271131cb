/*
 * Checks the timing figures and the relay state beneath a switch: how relays close, open, count
 * their closures and are driven, and how ids map to banks and registers. Most relay tests build a
 * tTestSwitch from a list of relay ids, act on its relays() and compare the ids that closed()
 * reports. Streams are handled as lists of 32-bit numbers, so that expected contents can be
 * written out. Many failure tests also pin the source and line that the status reports, which
 * tells apart checks that share one code.
 */
#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/command/tTestSwitch.h"
#include "relvo/hwPrimitives/tBrannetRelayState.h"
#include "relvo/hwPrimitives/tRegisterBasedRelayState.h"
#include "support/allocations.h"

namespace nRELVO100 {
namespace {

using nQVBROD100::tGrowableControlParameterBlock;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr u32 kOpen = 0;
constexpr u32 kClose = 1;
constexpr bool kCounted = true;
constexpr bool kUncounted = false;

// The stream as 32-bit numbers; a u64 is two of them.
template <typename T>
std::vector<u32> streamOf(const T& object) {
  tStatus2 status;
  tGrowableControlParameterBlock block;
  object.writeExternal(block, status);
  // Needs an object whose stream is a multiple of four bytes long, since it takes whole numbers
  // until nothing is left.
  std::vector<u32> items;
  while (block.getUnreadSize() > 0) items.push_back(block.readU32(status));
  return items;
}

template <typename T>
tStatus2 readInto(T& object, std::span<const u32> items) {
  // The status goes back unchecked, because some callers cut the stream short and expect the
  // failure.
  tStatus2 status;
  tGrowableControlParameterBlock block;
  for (const u32 item : items) block.writeU32(item, status);
  object.readExternal(block, status);
  return status;
}

TEST(TimingInfo, IgnoresASettlingTimeThatIsNotSet) {
  // All ones is also the largest u32. A plain minimum would pass over it, but a plain maximum
  // would pick it: 500 with an unset time must give 500 for both. With neither time set, both
  // results stay unset.
  constexpr u32 kNotSet = 0xFFFFFFFF;
  const u32 kCases[][4] = {{kNotSet, kNotSet, kNotSet, kNotSet},
                           {kNotSet, 300, 300, 300},
                           {500, kNotSet, 500, 500},
                           {500, 300, 300, 500},
                           {300, 500, 300, 500}};
  for (const auto& [open, close, shortest, longest] : kCases) {
    tStatus2 status;
    tTimingInfo timing;
    timing.setOpenSettlingTime(open, status);
    timing.setCloseSettlingTime(close, status);
    EXPECT_EQ(timing.getMinSettlingTime(status), shortest);
    EXPECT_EQ(timing.getMaxSettlingTime(status), longest);
  }
}

TEST(TimingInfo, StreamsEightFigures) {
  tTimingInfo timing;
  // In a new object two figures, the third and the seventh, start at 0, and the others start as
  // all ones.
  EXPECT_THAT(streamOf(timing), ElementsAre(~0u, ~0u, 0, ~0u, ~0u, ~0u, 0, ~0u));

  const std::vector<u32> figures = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_OK(readInto(timing, figures));
  // A setter that is handed a failed status must change nothing, so the 99 must not replace the 6.
  // The getters below still return the stored figures under that same status.
  tStatus2 failed = statusWith(-1);
  timing.setScanConDelay(99, failed);
  EXPECT_EQ(streamOf(timing), figures);
  EXPECT_THAT((std::vector{timing.getOpenSettlingTime(failed), timing.getCloseSettlingTime(failed),
                           timing.getAdvCompleteDelay(failed), timing.getAdvCompletePulseWidth(failed),
                           timing.getScanConDelay(failed), timing.getMaxBusReleaseTime(failed),
                           timing.isDigitalEdgeDigitalFilterEnabled(failed)}),
              ElementsAre(1, 2, 4, 5, 6, 7, 8));
}

// Two counted closures need two counted releases, and a release beyond that moves nothing. An
// uncounted closure is outside this count: a counted release leaves the relay closed, and it takes
// an uncounted one to open it.
TEST(RelayState, ACountedRelayOpensAtItsLastRelease) {
  tTestSwitch device({3, 4}, kCounted);
  const struct {
    u32 close;
    bool counted;
    u32 moved;
  } kSteps[] = {
      {kClose, kCounted, 1}, {kClose, kCounted, 0},   {kOpen, kCounted, 0}, {kOpen, kCounted, 1},
      {kOpen, kCounted, 0},  {kClose, kUncounted, 1}, {kOpen, kCounted, 0}, {kOpen, kUncounted, 1},
  };
  u32 closed = 0;
  for (const auto& step : kSteps) {
    EXPECT_EQ(device.relays().setRelay(0, 3, step.close, step.counted, device.status), step.moved) << &step - kSteps;
    // One relay is switched throughout, so each reported move flips the expected number of closed
    // relays between 0 and 1. The device has two relays, hence the 2 in the open count.
    closed ^= step.moved;
    EXPECT_EQ(device.closed().size(), closed);
    EXPECT_EQ(device.relays().getOpenCount(), 2 - closed);
  }
  EXPECT_OK(device.status);
}

TEST(RelayState, ARefusedChangeMovesNothing) {
  using tChange = void (*)(tRelayState&, tStatus2&);
  // The first cases ask for counting on relays that were built without it, or pass 2 where 0 or 1
  // is expected. The later ones ignore the device and work on temporary objects, so there the
  // status is what counts.
  const std::tuple<tChange, const char*, int> kCases[] = {
      {[](tRelayState& relays, tStatus2& status) { relays.setRelay(0, 0, kClose, kCounted, status); },
       "tRelayStateData", 122},
      {[](tRelayState& relays, tStatus2& status) { relays.setRelay(0, 1, kOpen, kCounted, status); }, "tRelayStateData",
       172},
      {[](tRelayState& relays, tStatus2& status) { relays.setRelay(0, 0, 2, kUncounted, status); }, "tRelayState", 813},
      {[](tRelayState& relays, tStatus2& status) { relays.setBankCounted(0, 1, 1, status); }, "tRelayState", 179},
      {[](tRelayState&, tStatus2& status) { tRelayStateData(2).close(kCounted, status); }, "tRelayStateData", 127},
      {[](tRelayState&, tStatus2& status) { tRelayStateData(2).release(kCounted, status); }, "tRelayStateData", 177},
      {[](tRelayState&, tStatus2& status) { tRelayBankState(4).addRelay(4, 0, status); }, "tRelayBankState", 137},
      {[](tRelayState&, tStatus2& status) { tRelayBankState(4).getRelayData(0, status); }, "tRelayBankState", 191},
  };
  for (const auto& [change, file, line] : kCases) {
    tTestSwitch device({0, 1});
    // One relay is closed beforehand, so that a refused change which opened it or closed its
    // neighbour would show.
    device.close({1});
    change(device.relays(), device.status);
    EXPECT_THAT(device.status, FailedAt(-223100, file, line));
    EXPECT_THAT(device.closed(), ElementsAre(1));
  }
}

TEST(RelayState, PassesOverRelaysThatItDoesNotHold) {
  tTestSwitch device({1, 2, 7});
  tRelayState& relays = device.relays();
  // Setting a relay in a bank that does not exist is no error: it reports that nothing moved.
  EXPECT_EQ(relays.setRelay(5, 0, kClose, kUncounted, device.status), 0u);
  // 0xFB has every bit set but bit 2. Of the relays 1, 2 and 7 this closes 1 and 7, and the bits
  // without a relay are ignored. The present mask 0x86 is made of bits 1, 2 and 7.
  relays.setBank(0, 0xFB, device.status);
  EXPECT_THAT(device.closed(), ElementsAre(1, 7));
  EXPECT_EQ(relays.getBankPresentMask(0, device.status), 0x86u);
  EXPECT_EQ(relays.getBankClosedMask(5, device.status), 0u);

  tRelayNamesAndID& names = device.state.getRelayNamesAndIDRef(device.status);
  EXPECT_EQ(relays.isRelayClosed(u"K7", names, device.status), 1u);
  // The name is added after the relays were built, so it has an id but no relay. Asking by name is
  // then an error, unlike the bank queries above, which answer 0.
  names.addRelayName(u"late", 40, device.status);
  ASSERT_OK(device.status);
  EXPECT_EQ(relays.isRelayClosed(u"late", names, device.status), 0u);
  EXPECT_THAT(device.status, FailedAt(-223100, "tRelayBankState", 215));
}

TEST(RelayState, RefusesTwoRelaysInOnePlace) {
  tTestSwitch device({1});
  tRelayNamesAndID& names = device.state.getRelayNamesAndIDRef(device.status);
  // Relay 1 now has two names, which lead to the same bank and index. Sharing the place would let
  // either name switch the other's relay, so it is refused.
  names.addRelayName(u"twin", 1, device.status);
  device.relays().addRelays(names, device.status);
  EXPECT_THAT(device.status, FailedAt(-223100, "tRelayBankState", 149));
}

TEST(RelayState, FlushesOtherBanksAtTheDriveLimit) {
  tTestSwitch device(firstRelays(16));
  tRelayState& relays = device.relays();
  const auto drive = [&](u32 bank, u32 mask, u32 values, i32 limit) {
    // Starts at a value that no step expects, so driveBank() must write its result each time, even
    // when it flushes nothing.
    u32 flushed = 9;
    relays.driveBank(bank, mask, values, limit, flushed, device.status);
    return std::vector{flushed, relays.getDrivenCount(), relays.getBankDrivenMask(0, device.status),
                       relays.getBankDrivenMask(1, device.status)};
  };
  // Two driven relays just reach the limit of 2, so nothing is flushed.
  EXPECT_THAT(drive(0, 0b11, 0b11, 2), ElementsAre(0, 2, 0b11, 0));
  // A third would exceed the limit, so the drive of bank 0 is dropped first and one relay remains
  // driven.
  EXPECT_THAT(drive(1, 0b1, 0b1, 2), ElementsAre(1, 1, 0, 0b1));
  // A limit of -1 means no limit. Values outside the mask are ignored: four relays join the one in
  // bank 1, which makes five.
  EXPECT_THAT(drive(0, 0xF0, 0xFF, -1), ElementsAre(0, 5, 0xF0, 0b1));
  // Ends the drive of two relays. The three left are above the limit of 2, but nothing is flushed
  // as nothing new is driven.
  EXPECT_THAT(drive(0, 0x30, 0, 2), ElementsAre(0, 3, 0xC0, 0b1));
  // Bank 7 does not exist, so the call changes nothing.
  EXPECT_THAT(drive(7, 0xFF, 0xFF, 2), ElementsAre(0, 3, 0xC0, 0b1));
}

TEST(RelayState, ResetForgetsClosuresAndDrive) {
  tTestSwitch device(firstRelays(10), kCounted);
  const std::vector<u32> fresh = streamOf(device.relays());
  u32 flushed;
  // Relay 9 is held twice and also driven by the next call, so the reset has to clear the count
  // and the drive as well as the closure.
  device.close({9, 9, 2});
  device.relays().driveBank(1, 2, 2, -1, flushed, device.status);
  device.relays().reset(device.status);
  EXPECT_EQ(streamOf(device.relays()), fresh);
}

TEST(RelayState, SplitsIdsByItsClass) {
  tStatus2 status;
  const tRegisterBasedRelayState registers;
  const tBrannetRelayState cards;
  // With eight relays to a bank, 13 is 1 * 8 + 5. With four, it is 3 * 4 + 1.
  EXPECT_THAT((std::vector{registers.getBank(13, status), registers.getIndexInBank(13, status),
                           cards.getBank(13, status), cards.getIndexInBank(13, status)}),
              ElementsAre(1, 5, 3, 1));

  u32 value = 7;
  cards.getRegisterValue(0, ~0u, value, status);
  EXPECT_THAT(status, FailedAt(-223100, "tBrannetRelayState", 86));
  // A failed call leaves the caller's value alone. The status stays failed for the next check,
  // where getBank() answers with all ones and not with a bank.
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(registers.getBank(13, status), 0xFFFFFFFF);
}

TEST(RelayState, RendersRegisters) {
  tTestSwitch device({0, 32, 41, 63});
  device.close({0, 32, 41, 63});
  u32 value = 0x11111111;
  device.relays().getRegisterValue(1, 0x0000FF00, value, device.status);
  // Register 1 covers the ids 32 to 63, so relay 32 is bit 0, relay 41 is bit 9 and relay 63 is
  // bit 31. The mask lets through the second byte, 0x02, and the other bytes keep their 0x11.
  EXPECT_EQ(value, 0x11110211u);
  device.relays().getRegisterValue(1, ~0u, value, device.status);
  EXPECT_EQ(value, 0x80000201u);
}

// Relay 1 is open and driven; relay 9 is held by two closures.
constexpr u32 kStream[] = {1,
                           1,
                           1,
                           1,
                           /* banks */ 2,
                           0,
                           /* bank */ 0,
                           8,
                           1,
                           0,
                           /* relay */ 1,
                           0,
                           1,
                           0,
                           1,
                           /* bank */ 1,
                           8,
                           1,
                           0,
                           /* relay */ 1,
                           2,
                           0,
                           1,
                           1};

TEST(RelayState, StreamsAndClonesEverything) {
  tTestSwitch device({9, 1}, kCounted);
  u32 flushed;
  device.close({9, 9});
  device.relays().driveBank(0, 2, 2, -1, flushed, device.status);
  EXPECT_THAT(streamOf(device.relays()), ElementsAreArray(kStream));

  // Read into another class on purpose: the stream gives banks and places in them, not ids, so it
  // reads the same in a class that splits ids differently.
  tBrannetRelayState read;
  ASSERT_OK(readInto(read, kStream));
  for (tAllocationSweep sweep; sweep.next();) {
    tStatus2 status;
    // Held by a smart pointer because clone() hands over ownership. If an allocation fails, the
    // result must be null with an error in the status, and not a partial copy.
    const std::unique_ptr<iCloneable> clone(sweep.run([&] { return read.clone(status); }));
    if (sweep.hasFailed()) {
      ASSERT_TRUE(!clone && status.getCode() == kStatusOutOfMemory);
      continue;
    }
    const auto* const copy = nQVVANT100::objectCast<tBrannetRelayState>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_THAT(streamOf(*copy), ElementsAreArray(kStream));
  }
}

TEST(RelayState, AShortStreamIsAnError) {
  // One object takes all the cut streams in turn, so a failed read must leave it fit for the next.
  tRegisterBasedRelayState relays;
  for (std::size_t size = 0; size < std::size(kStream); ++size) {
    EXPECT_THAT(readInto(relays, std::span(kStream, size)), HasCode(kStatusBlockExhausted)) << size;
  }
  // The last two numbers form a u64 bank count with all bits set. The read must end because the
  // block runs out, not by trying to make room for that many banks.
  EXPECT_THAT(readInto(relays, std::vector<u32>{0, 0, 0, 0, ~0u, ~0u}), HasCode(kStatusBlockExhausted));
  EXPECT_THAT(relays.getBanks(), IsEmpty());
}

TEST(RelayState, IsCreatedOnlyFromAConcreteRelayStateClass) {
  for (const auto& [record, code] :
       {std::pair{&tRelayState::staticGetClass(), -88306}, std::pair{&tRelayBankState::staticGetClass(), -89000},
        std::pair{&tBrannetRelayState::staticGetClass(), 0}}) {
    tStatus2 status;
    // An instance comes back exactly when the code is 0. The base class and a class that is no
    // relay state are refused with different codes.
    EXPECT_EQ(createRelayStateInstance(*record, status) != nullptr, code == 0);
    EXPECT_THAT(status, HasCode(code));
  }
}

}  // namespace
}  // namespace nRELVO100
