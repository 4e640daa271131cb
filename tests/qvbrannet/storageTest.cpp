/*
 * Follows card maps on their way into the store and back: a session turns them into devices,
 * reconciliation fits stored devices to the cards found, and the validator judges the result.
 * tStoredCarrier sets up a carrier with given devices, and its save commits and returns the store
 * as text for comparison. In that text a device's name is followed by its slots, and a question
 * mark follows a card that is absent and a device that lacks a card, as in "A? 1 2?". The model
 * data that these steps rely on is tested first, including loads that fail.
 */
#include <thread>

#include "qvbrannet/carrierFixture.h"
#include "qvbrannet/driver/tDeviceConfigurationSynchronizer.h"
#include "qvbrannet/tumbit/reconciliation.h"
#include "relvo/tumbitUtilities/tBrannetTopologyValidator.h"

namespace nQVBRANNET100 {
namespace {

using namespace nQVTQXA100;
using testing::ElementsAre;
using tCards = std::map<u32, u32>;

// A writer session on Carrier2, with devices named A, B and so on.
struct tStoredCarrier {
  explicit tStoredCarrier(const std::vector<tCards>& devices = {}) {
    // Has to come before the session is used: without the carrier's name even hasChanges fails, as
    // the Refusals test shows.
    session.resolveCarrierName(writer, status);
    char16_t letter = u'A';
    for (const tCards& cards : devices) {
      // A name that is given is kept; an empty one would be replaced by a generated one such as
      // Carrier2Dev1.
      tName name = std::u16string(1, letter++);
      session.addDevice(deviceOf(cards), name, status);
    }
  }

  tYZGUID guidOf(const tName& name, tStorageClass kind) { return writer.getObjectGUIDFromName(name, kind, status); }

  std::string save() {
    session.commit(status);
    EXPECT_OK(status);
    return describeStore(u"Carrier2");
  }

  // The order of the members matters: each is built from those above it, the session from the
  // writer and the writer from the storage session, and they are destroyed in reverse.
  tCarrierRack rack;
  tStatus2 status;
  nQVSTOV100::tScopedStorageSession storage{{}, status};
  tStoreWriter writer{storage.get(), status};
  tWriterTumbitSession session{tRack::guidOf(u"Carrier2").getPlain(), writer};
};

TEST(StaticInformation, AnswersFromTheModelClasses) {
  const tCarrierRack rack;
  tStatus2 status;
  tStaticBrannetInformation models;
  models.loadIfNeeded(status);
  EXPECT_EQ(models.getCardClassCode(kWide, status), 3);
  EXPECT_EQ(models.getCardSlotWidth(kWide, status), 2);
  EXPECT_EQ(models.getClassAttribute12264(kWide, status), 1u);
  EXPECT_EQ(models.getClassAttribute12312(kWide, status), 77);
  EXPECT_FALSE(models.isClassAttribute10811Zero(kWide, status));
  EXPECT_TRUE(models.isClassAttribute10811Zero(k7316, status));
  EXPECT_FALSE(models.isClassAttribute10811Zero(29929, status));
  // No model has the number 5, so the placeholder entry, number 29929, answers for it. For a card
  // that is no failure.
  EXPECT_THAT(models.getCardTopologies(5, status), ElementsAre(u"Unsupported"));
  EXPECT_EQ(models.getCardModelName(5, status), u"Unsupported card");
  EXPECT_OK(status);
  // For a device the placeholder's name is returned as well, but with a failure in status.
  EXPECT_EQ(models.getDeviceModelName(5, status), u"Unsupported device");
  EXPECT_THAT(status, FailedAt(-225414, "tStaticBrannetInformation", 165));
  // The status still holds the failure of the device lookup. Called with it, the function gives a
  // list of one empty name, not an empty list.
  EXPECT_THAT(models.getCardTopologies(k7316, status), ElementsAre(u""));
}

TEST(StaticInformation, WithoutThePlaceholderUnknownModelsHaveNoNames) {
  const tCarrierRack rack;
  // Gives both placeholder entries other numbers, so that nothing answers for an unknown model.
  // This has to happen before the load reads the data.
  rack.edit(R"("cardProductID": 29929)", R"("cardProductID": 0)");
  rack.edit(R"("deviceProductID": 29929)", R"("deviceProductID": 1)");
  tStatus2 status;
  tStaticBrannetInformation models;
  models.loadIfNeeded(status);
  EXPECT_TRUE(models.getCardTopologies(5, status).empty());
  EXPECT_EQ(models.getCardModelName(5, status), u"");
  EXPECT_OK(status);
  EXPECT_EQ(models.getDeviceModelName(5, status), u"");
}

TEST(StaticInformation, LookupsAreSafeWhileAnotherThreadRetriesTheLoad) {
  const tCarrierRack rack;
  rack.edit(R"("deviceProductID": 30475)", R"("comment": "no id")");
  tStaticBrannetInformation models;
  std::thread looker([&] {
    // Spins until the card model is known and then asks for a device model at once. The test
    // therefore fails if a load shows its cards before its devices are there too, or if a failed
    // load shows any of its cards.
    for (tStatus2 status; !models.isKnownCardModel(k7316, status);) std::this_thread::yield();
    tStatus2 status;
    EXPECT_EQ(models.getDeviceModelName(30475, status), u"Brannet 7368");
  });
  // Each attempt must fail anew: a failed load may not count as done, or the repaired data below
  // would never be read.
  for (int attempt = 0; attempt < 20; ++attempt) {
    tStatus2 status;
    models.loadIfNeeded(status);
    EXPECT_THAT(status, HasCode(kStatusNoSuchProperty));
  }
  // Only a load that succeeds ends the looker's loop, so the entry is repaired before the join,
  // which would otherwise wait forever.
  rack.edit(R"("comment": "no id")", R"("deviceProductID": 30475)");
  tStatus2 status;
  models.loadIfNeeded(status);
  looker.join();
}

TEST(StorageSession, StoresADeviceAndReadsItBack) {
  tStoredCarrier carrier;
  tStatus2& status = carrier.status;
  tCardInfoMap cards = cardsOf({{2, k7316}, {5, k7316B}});
  // The card keeps its place in the device but counts as absent, hence "5?" and the question mark
  // after the device's name in the saved text.
  cards.at(5).present = 0;
  tDeviceInfo device;
  u32 result = kBrannetNone;
  device.setCards(cards, false, false, result, status);
  tName name;
  carrier.session.addDevice(device, name, status);
  carrier.session.setLeftRightAttribute(0, 5, status);
  EXPECT_EQ(name, u"Carrier2Dev1");
  EXPECT_EQ(carrier.save(), "Carrier2Dev1? 2 5?");

  tName topology;
  // Slot 5 leads to the whole device, although its first card is in slot 2. Two cards of 4x43 make
  // one matrix of 4x86, since 2 * 43 = 86.
  carrier.session.getDeviceTopology(5, topology, status);
  EXPECT_EQ(topology, u"7316(2)/1-Wire 4x86 Matrix");
  carrier.session.getCardTopology(5, topology, status);
  EXPECT_EQ(topology, u"7316/1-Wire 4x43 Matrix");
  EXPECT_THAT(carrier.writer.getAttributeStringVtr(tRack::guidOf(u"Carrier2").getPlain(), kAttributeLeftRight, status),
              ElementsAre(u"Left - False", u"Right - True"));

  tDeviceInfoMap devices;
  // The map's key is the device's first slot, here 2. With true instead of false, the device with
  // the absent card is left out, and what the first call put into the map is gone.
  carrier.session.readDeviceInfoMap(false, devices, status);
  EXPECT_TRUE(devices.size() == 1 && devices.at(2).getCardInfoMap(status) == cards);
  carrier.session.readDeviceInfoMap(true, devices, status);
  EXPECT_TRUE(devices.empty());
  EXPECT_OK(status);

  // Slot 3 lies between the device's cards and belongs to none. This comes last because it leaves
  // a failure in the shared status.
  carrier.session.removeDeviceAtSlot(3, status);
  EXPECT_THAT(status, FailedAt(-225400, "tBaseTumbitSession", 745));
}

TEST(StorageSession, ACardWithoutATopologyIsRefusedBeforeAnythingIsStored) {
  tStoredCarrier carrier;
  // A status of its own for the expected failure, because save requires that carrier.status is
  // still good.
  tStatus2 refused;
  tName name;
  carrier.session.addDevice(deviceOf({{1, kWithoutTopology}}), name, refused);
  EXPECT_THAT(refused, HasCode(-225400));
  EXPECT_FALSE(carrier.session.hasChanges(carrier.status));
  EXPECT_EQ(carrier.save(), "");
}

// The store refuses the second card, whose name another device's card has already.
TEST(StorageSession, AnAddThatTheStoreRefusesPartWayLeavesTheSessionAsItWas) {
  tStoredCarrier carrier({tCards{{2, k7316}}});
  EXPECT_EQ(carrier.save(), "A 2");
  tWriterTumbitSession session{tRack::guidOf(u"Carrier2").getPlain(), carrier.writer};
  session.resolveCarrierName(carrier.writer, carrier.status);

  tStatus2 refused;
  tName name = u"B";
  // Slot 1 is free, so its card is accepted before the one in slot 2 fails on the name
  // Carrier2/Card2. The first card must then be taken back, or the commit below would store it.
  session.addDevice(deviceOf({{1, k7316}, {2, k7316}}), name, refused);
  EXPECT_TRUE(refused.isFatal());
  EXPECT_EQ(name, u"B");
  EXPECT_FALSE(session.hasChanges(carrier.status));
  session.commit(carrier.status);
  EXPECT_EQ(describeStore(u"Carrier2"), "A 2");
  EXPECT_OK(carrier.status);
}

TEST(StorageSession, Refusals) {
  tStoredCarrier carrier;
  tReaderTumbitSession session(tRack::guidOf(u"Carrier2").getPlain(), carrier.writer);
  tStatus2 nameless, writing, committing;
  // While the carrier's name is unresolved the answer is true together with a failure, so a caller
  // must look at the status before it trusts the answer.
  EXPECT_TRUE(session.hasChanges(nameless));
  EXPECT_THAT(nameless, FailedAt(-225400, "tBaseTumbitSession", 919));
  session.resolveCarrierName(carrier.writer, writing);
  session.removeAllDevices(writing);
  EXPECT_THAT(writing, FailedAt(-225400, "tReaderTumbitSession", 85));
  // A commit is refused by the kind of the session alone; nothing has been changed here.
  session.commit(committing);
  EXPECT_THAT(committing, FailedAt(-225400, "tReaderTumbitSession", 99));
}

TEST(Reconciliation, BringsTheDevicesInLineWithTheCards) {
  // Each case gives the stored devices, the cards found now, and the text of the store afterwards.
  // Whether a lost card has room depends on widths: kWide takes two slots, so one stored at 4
  // covers 4 and 5. A card found at 5 therefore removes its device, while cards at 3 and 6 leave
  // it in place as absent.
  const struct {
    std::vector<tCards> stored;
    tCards found;
    const char* expected;
  } kCases[] = {
      {{}, {{1, k7316}, {4, k7317}}, "Carrier2Dev1 1, Carrier2Dev2 4"},
      {{{{1, k7316}, {2, k7316}}}, {{1, k7316}, {2, k7316}}, "A 1 2"},
      {{{{1, k7316}, {2, k7316}}}, {{1, k7316}}, "A? 1 2?"},
      // Even another card of the same device model breaks the device up.
      {{{{1, k7316}, {2, k7316}}}, {{1, k7316}, {2, k7316B}}, "Carrier2Dev1 1, Carrier2Dev2 2"},
      // A card that is gone keeps its device, unless there is no room left for it.
      {{{{4, k7316}}}, {{3, k7316}, {5, k7316}}, "Carrier2Dev1 3, A? 4?, Carrier2Dev2 5"},
      {{{{4, k7316}}}, {{3, kWide}}, "Carrier2Dev1 3"},
      {{{{4, kWide}}}, {{5, k7316}}, "Carrier2Dev1 5"},
      {{{{4, kWide}}}, {{3, k7316}, {6, k7316}}, "Carrier2Dev1 3, A? 4?, Carrier2Dev2 6"},
      // A placeholder lasts only as long as its card.
      {{{{1, 29929}}, {{2, 29929}}, {{3, 29931}}}, {{2, 29929}}, "B 2"},
  };
  for (const auto& test : kCases) {
    tStoredCarrier carrier(test.stored);
    reconcileDevices(carrier.session, cardsOf(test.found), carrier.status);
    EXPECT_EQ(carrier.save(), test.expected);
  }
}

TEST(Reconciliation, AnotherCardOfTheSameKindOnlyUpdatesItsValue) {
  tStoredCarrier carrier({tCards{{1, k7316}}});
  tCardInfoMap found = cardsOf({{1, k7316}});
  // Only the value differs, not the model, so the device must survive. A replaced one would be
  // saved as Carrier2Dev1 instead of A.
  found.at(1).reportedValue = 99;
  reconcileDevices(carrier.session, found, carrier.status);
  EXPECT_EQ(carrier.save(), "A 1");
  tCardInfoMap stored;
  carrier.session.readCards(stored, carrier.status);
  EXPECT_TRUE(stored == found);
}

TEST(Reconciliation, TheSynchronizerGivesOrphanedCardsANewDevice) {
  tStoredCarrier carrier({tCards{{1, k7316}, {2, k7316}}, tCards{{3, k7317}}});
  // Deletes only the device object, past the session, so the cards in slots 1 and 2 stay behind
  // without a device. Each then gets a device of its own, not a joint one, and B is left alone.
  carrier.writer.deleteObject(carrier.guidOf(u"A", kStorageClassDevice), carrier.status);
  tDeviceConfigurationSynchronizer synchronizer;
  synchronizer.initialize(tRack::guidOf(u"Carrier2"), "", carrier.status);
  synchronizer.reconcileStoredDevices(carrier.writer, carrier.status);
  EXPECT_EQ(carrier.save(), "Carrier2Dev1 1, Carrier2Dev2 2, B 3");
}

TEST(Validator, Findings) {
  using tSpoil = void (*)(tStoredCarrier&);
  // Each of these changes the stored objects directly through the writer, after the devices were
  // added and before the check, to reach states that a session would not necessarily produce.
  const tSpoil asIs = [](tStoredCarrier&) {};
  const tSpoil dropCard = [](tStoredCarrier& c) {
    c.writer.deleteObject(c.guidOf(u"Carrier2/Card1", kStorageClassCard), c.status);
  };
  // Differs from the stored topology only in upper and lower case, which must not count as a
  // finding.
  const tSpoil shoutTopology = [](tStoredCarrier& c) {
    c.writer.setAttributeString(c.guidOf(u"A", kStorageClassDevice), kAttributeTopologyName, u"7316/1-WIRE 4X43 MATRIX",
                                c.status);
  };
  const tSpoil addSecondCard = [](tStoredCarrier& c) {
    using nQVPIRK100::makeValue;
    // The parent's name alone ties the new card to device A, which then has two cards.
    c.writer.addObject(kStorageClassCard,
                       {{kAttributeObjectName, makeValue(tName(u"Extra"))},
                        {kAttributeObjectModelName, makeValue(tName(u"QV-Emulation"))},
                        {kAttributeParentName, makeValue(tName(u"A"))}},
                       c.status);
  };
  // A code of 0 means no finding. kWide passes at slot 5, where it covers 5 and 6, but not at slot
  // 6. In the last case A itself is in order, but the wide card at 3 also covers slot 4, where the
  // third device sits. A placeholder that has lost its card passes, while a k7316 device does not.
  const struct {
    std::vector<tCards> stored;
    tSpoil spoil;
    i32 code;
    u32 line;
  } kCases[] = {
      {{{{1, k7316}, {6, k7316B}}, {{4, kWide}}}, asIs, 0, 0},
      {{{{5, kWide}}}, asIs, 0, 0},
      {{{{1, k7316}}}, shoutTopology, 0, 0},
      {{{{1, 29929}}}, dropCard, 0, 0},
      {{{{1, k7316}}}, dropCard, -201357, 155},
      {{{{1, kLoner}}}, addSecondCard, -201354, 162},
      {{{{1, k7316}, {2, k7317}}}, asIs, -200069, 197},
      {{{{1, k7316}, {2, k7316}}}, dropCard, -200198, 225},
      {{{{6, kWide}}}, asIs, -201454, 277},
      {{{{1, k7316}}, {{3, kWide}}, {{4, k7316}}}, asIs, -201454, 295},  // even between other devices
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(&test - kCases);
    tStoredCarrier carrier(test.stored);
    test.spoil(carrier);
    tStatus2 findings;
    const tYZGUID device = carrier.guidOf(u"A", kStorageClassDevice);
    // Returns 1 where there is a finding and 0 where there is none. What is wrong with the device
    // goes to findings, and a failure of the check itself to carrier.status, which must stay good
    // even in the spoiled cases.
    EXPECT_EQ(nRELVO100::tBrannetTopologyValidator().checkDeviceState(carrier.writer, device, findings, carrier.status),
              u32{test.code != 0});
    EXPECT_THAT(findings, FailedAt(test.code, "", test.line));
    EXPECT_OK(carrier.status);
  }
}

}  // namespace
}  // namespace nQVBRANNET100
