/*
 * Checks what the capability managers and the device view built on them answer for known, unknown
 * and badly sized devices. A product id leads to a shared record, and tBrannetCapability combines
 * that record with a card count into answers for the whole device. Expected failures give the
 * status code with the file and line that report it. A status keeps its failure, so cases take a
 * fresh one or clear it.
 */
#include <thread>

#include "common/tRecordCache.h"
#include "qvbrannet/caps/tCapabilitiesManager.h"
#include "relvo/caps/cardModels.h"
#include "relvo/caps/tBrannetCapabilitiesManager.h"
#include "relvo/switchDriver/tBrannetCapability.h"
#include "relvo/topology/tTopology.h"
#include "support/allocations.h"
#include "support/status.h"
#include "support/tTemporaryDirectory.h"

namespace nRELVO100 {
namespace {

using testing::ElementsAre;

constexpr u32 k7316 = 29968, k7320 = 30081, k7323 = 30084, k7340 = 30090, k7368 = 30475, kEmulation = 29896;
constexpr u32 kAlternativeOf7316 = 29811;

// A failed lookup throws and so ends the test, which spares callers a null check. The record stays
// with the manager, so the reference outlives this call.
const tBrannetCapabilities& recordOf(u32 productId) {
  tStatus2 status;
  const tBrannetCapabilities* const record = tBrannetCapabilitiesManager::getCapabilities(productId, status);
  if (!record) throw std::runtime_error(status.toText());
  return *record;
}

// Columns grow with the cards: a 7316 has 43 for each card, so two give 4x86, and six cards of 34
// make the 8x204 of the 7340. With one card the configuration name has no count.
TEST(CardCapabilities, NameEachConfiguration) {
  const struct {
    u32 productId, cards;
    const char16_t* names;
  } kCases[] = {
      {k7316, 1, u"7316|7316|1W4x43M|7316/1-Wire 4x43 Matrix"},
      {k7316, 2, u"7316|7316_2|1W4x86M|7316(2)/1-Wire 4x86 Matrix"},
      {k7320, 1, u"7320|7320|2W8x9M|7320/2-Wire 8x9 Matrix"},
      {k7323, 5, u"7323|7323_5|1W16x110M|7323(5)/1-Wire 16x110 Matrix"},
      {k7340, 6, u"7340|7340_6|2W8x204M|7340(6)/2-Wire 8x204 Matrix"},
      {k7368, 4, u"7368|7368_4|1W4x336M|7368(4)/1-Wire 4x336 Matrix"},
      {kEmulation, 1, u"EmulationCard|EmulationCard|1W4x32M|Emulation/1-Wire 4x32 Matrix"},
  };
  for (const auto& [productId, cards, expected] : kCases) {
    tStatus2 status;
    const tBrannetCardConfiguration* const names = recordOf(productId).getConfiguration(cards, status);
    ASSERT_OK(status);
    const tName all = names->modelName + u"|" + names->configurationName + u"|" + names->topologyFileName + u"|";
    EXPECT_EQ((all + names->displayName).str(), expected);
  }
}

TEST(CardCapabilities, HoldTheFiguresOfTheRelayType) {
  const auto figures = [](const tBrannetCapabilities& record) {
    return std::array{record.closeSettlingTime, record.openSettlingTime, record.amountPerClosedRelay};
  };
  EXPECT_THAT(figures(recordOf(k7316)), ElementsAre(500, 300, 50));
  EXPECT_THAT(figures(recordOf(k7368)), ElementsAre(350, 100, 63));
  EXPECT_THAT(figures(recordOf(k7340)), ElementsAre(3000, 3000, 0));
  EXPECT_THAT(figures(recordOf(kEmulation)), ElementsAre(350, 100, 50));
}

// The second add for three cards is dropped, not swapped in, and it does not give the record
// multicard support.
TEST(CardCapabilities, KeepTheFirstConfigurationOfACardCount) {
  tBrannetCapabilities record;
  tStatus2 status;
  record.addConfiguration(3, u"first", u"", "", u"", status);
  record.addConfiguration(3, u"second", u"", "", u"", status);
  EXPECT_EQ(record.getConfiguration(3, status)->topologyFileName, u"first");
  EXPECT_EQ(record.supportsMulticardDevices(status), 0u);
}

TEST(CardCapabilities, AreOneRecordForAllThreads) {
  constexpr u32 k7317 = 29969;
  const tBrannetCapabilities* seen[4] = {};
  {
    // A jthread joins in its destructor, so the end of this block waits for the writers before
    // seen is read.
    std::vector<std::jthread> threads;
    for (auto& record : seen) threads.emplace_back([&record] { record = &recordOf(k7317); });
  }
  EXPECT_THAT(seen, testing::Each(&recordOf(k7317)));
}

// Each round makes the build fail in an empty cache and then builds again in the same one; the
// loop ends with the first round without a failure. Had the cache kept a record cut short, one of
// the six card counts would be missing and leave an error in the status.
TEST(RecordCache, NeverKeepsAHalfBuiltRecord) {
  for (tAllocationSweep sweep; sweep.next();) {
    tRecordCache<tBrannetCapabilities> cache;
    tStatus2 status;
    sweep.run([&] { cache.findOrBuild(k7316, buildCardCapabilities, status); });
    if (!sweep.hasFailed()) break;
    EXPECT_THAT(status, HasCode(kStatusOutOfMemory));

    status.clear();
    const tBrannetCapabilities* const record = cache.findOrBuild(k7316, buildCardCapabilities, status);
    ASSERT_OK(status);
    for (u32 cards = 1; cards <= 6; ++cards) record->getConfiguration(cards, status);
    ASSERT_OK(status);
  }
}

std::vector<u32> figuresOf(const iBrannetCapability& device, tStatus2& status) {
  return {device.getNumberOfRelays(status),  device.getNumberOfRows(status),
          device.getNumberOfColumns(status), device.getNumberOfBanks(u"x", status),
          device.getWireMode(u"x", status),  device.getSupportsMulticardDevices(status)};
}

std::vector<f64> ratingsOf(const iBrannetCapability& device, tStatus2& status) {
  using T = iBrannetCapability;
  // Every output starts at -1, so a getter that writes nothing shows. emplace_back returns a
  // reference to the new element, and the getter is done with it before the next one can move the
  // storage.
  std::vector<f64> ratings;
  for (const auto get :
       {&T::getBandwidth, &T::getImpedance, &T::getMaxDCCarryPower, &T::getMaxACCarryPower, &T::getMaxDCSwitchingPower,
        &T::getMaxACSwitchingPower, &T::getMaxDCSwitchingCurrent, &T::getMaxACSwitchingCurrent,
        &T::getMaxDCCarryCurrent, &T::getMaxACCarryCurrent, &T::getMaxDCVoltage, &T::getMaxACVoltage}) {
    (device.*get)(u"x", ratings.emplace_back(-1), status);
  }
  return ratings;
}

// Columns and relays cover all cards: three 7316 have 3 * 43 = 129 columns and 3 * 176 = 528
// relays. That is more than rows times columns, 516, so the one cannot be worked out from the
// other.
TEST(DeviceCapability, AnswersForTheWholeDevice) {
  const struct {
    u32 productId, cards;
    std::vector<u32> figures;
    std::vector<f64> ratings;
  } kCases[] = {
      {k7316, 3, {528, 4, 129, 1, 1, 1}, {10e6, 1, 20, 20, 20, 20, 1, 1, 1, 1, 150, 150}},
      {k7340, 6, {1680, 8, 204, 1, 2, 1}, {10e6, 1, 60, 62.5, 60, 62.5, 2, 2, 2, 2, 100, 100}},
      {k7368, 1, {344, 4, 84, 1, 1, 1}, {5e6, 1, 3, 3, 3, 3, 0.25, 0.25, 0.3, 0.3, 100, 100}},
      {kEmulation, 1, {128, 4, 32, 1, 1, 0}, {10e6, 75, 10, 10, 10, 10, 1, 1, 1, 1, 150, 150}},
  };
  for (const auto& [productId, cards, figures, ratings] : kCases) {
    tStatus2 status;
    const tBrannetCapability device(productId, cards, status);
    EXPECT_EQ(figuresOf(device, status), figures);
    EXPECT_EQ(ratingsOf(device, status), ratings);
    EXPECT_OK(status);
  }
}

// A 7316 has configurations for one to six cards and the emulation card for one, so 0, 7 and 2
// fall just outside. The unknown product fails earlier, in the record lookup.
TEST(DeviceCapability, OfAnUnknownDeviceAnswersNothing) {
  const struct {
    u32 productId, cards;
    const char* file;
    u32 line;
  } kCases[] = {
      {kAlternativeOf7316, 1, "tBrannetCapabilitiesManagerGenerated", 98},
      {k7316, 0, "tBrannetCapabilities", 119},
      {k7316, 7, "tBrannetCapabilities", 119},
      {kEmulation, 2, "tBrannetCapabilities", 119},
  };
  for (const auto& [productId, cards, file, line] : kCases) {
    tStatus2 status;
    const tBrannetCapability device(productId, cards, status);
    EXPECT_THAT(status, FailedAt(-223100, file, line));

    status.clear();
    EXPECT_THAT(figuresOf(device, status), ElementsAre(~0u, ~0u, ~0u, ~0u, ~0u, 0));
    EXPECT_THAT(ratingsOf(device, status), testing::Each(-1));
    EXPECT_THAT(status, FailedAt(-223100, "tBrannetCapability", 333));
  }
}

TEST(DeviceCapability, ListsTheInitialPairsOfItsOwnTopology) {
  const tTemporaryDirectory directory;
  const tScopedVariable variable(tTopology::kDirectoryVariable, directory.path().string().c_str());
  // Folder and file name are those of a 7316 with two cards; one card would have 1W4x43M instead.
  directory.write("TopFiles/7316/1W4x86M.top", "[InitiallyConnectedChannelState]\nr0->c0 = 1\n");

  tStatus2 status;
  tNames pairs;
  tBrannetCapability(k7316, 2, status).getInitiallyConnectedChannelState(u"any name", pairs, status);
  EXPECT_OK(status);
  EXPECT_EQ(pairs, tNames{u"r0->c0"});
}

TEST(CarrierCapabilities, KnowOneModelWithThreeCardClasses) {
  using nQVBRANNET100::tCapabilitiesManager;
  tStatus2 status;
  const auto* const carrier = tCapabilitiesManager::getCapabilities(29810, status);
  ASSERT_OK(status);
  EXPECT_EQ(tCapabilitiesManager::getCapabilities(29810, status), carrier);
  EXPECT_EQ(carrier->cardSlots, 6u);
  EXPECT_EQ(carrier->fpgaConfigurationFile, u"fpgaFiles\\qv7304\\pxi7304.cfg");

  // The first pair spells out the type for the braced ones. Classes 1 to 3 have values; the
  // neighbours 0 and 4 fail with value 0, which the loop uses to pick the expected code.
  for (const auto& [cardClass, value] : {std::pair{-1, 0u}, {0, 0}, {1, 8800}, {2, 3900}, {3, 8800}, {4, 0}}) {
    tStatus2 own;
    EXPECT_EQ(carrier->getCardClassValue(cardClass, own), value);
    EXPECT_EQ(own.getCode(), value ? 0 : -225433);
  }

  EXPECT_EQ(tCapabilitiesManager::getCapabilities(k7316, status), nullptr);
  EXPECT_THAT(status, FailedAt(-225400, "tCapabilitiesManager", 83));
  // The id is the one found above, but the failure still in the status makes this lookup answer
  // null as well.
  EXPECT_EQ(tCapabilitiesManager::getCapabilities(29810, status), nullptr);
}

}  // namespace
}  // namespace nRELVO100
