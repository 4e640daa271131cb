// The configuration API on a carrier that plays real hardware.

#include "platform/store/storageSessions.h"
#include "qvbrannet/loadedLibrary.h"

namespace {

struct RealCarrier : testing::Test {
  RealCarrier() { rack.addObjects(R"({"name": "Rig", "class": "PXI-7304"})"); }

  // Each as "slot product serial".
  void fit(const std::vector<std::string>& cards) {
    // The list stands for the whole rig: a card left out counts as pulled, and an empty list
    // leaves no cards at all.
    std::string lines;
    for (const std::string& card : cards) lines += "Rig " + card + '\n';
    rack.write("fitted-cards.txt", lines);
  }

  // Of the rig's devices and cards.
  static std::size_t countMissing() {
    nQVTRAK100::tStatus2 status;
    const nQVSTOV100::tScopedStorageSession storage({}, status);
    const nQVSTOV100::tStorageSessionReaderWithLock reader(storage.get(), status);
    std::vector<tYZGUID> objects;
    reader.appendObjectsForStorageClass(nQVTQXA100::kStorageClassDevice, objects, status);
    reader.appendObjectsForStorageClass(nQVTQXA100::kStorageClassCard, objects, status);
    // The predicate picks the absent objects, so the number erased is the number missing.
    return std::erase_if(objects, [&](const tYZGUID& object) {
      return !nQVSTOV100::nStorageSessionMultiClass::isPresent(reader, object, status);
    });
  }

  // Members are destroyed in reverse order, so the library goes before the rack whose files it
  // works on.
  tRack rack;
  tLoadedLibrary library;
};

TEST_F(RealCarrier, StoreAndCarrierFollowTheCards) {
  fit({"1 29811 101", "2 29811 102"});
  {
    const tSession session("Rig");
    const auto afterReset = [&] {
      EXPECT_EQ(API(Reset)(session), 0);
      return session.devices() + " | " + session.devicesOnCarrier();
    };
    EXPECT_EQ(session.devices(), "RigDev1 1, RigDev2 2");
    EXPECT_EQ(API(InsertSimulatedCard)(session, 3, k7316), -225411);
    EXPECT_EQ(API(RemoveSimulatedCard)(session, 3), -225411);
    u32 detected = 0;
    EXPECT_TRUE(API(IsIntegratedRelayTestPathDetected)(session, &detected) == 0 && detected == 1);
    API(RemoveDevice)(session, 1);
    API(RemoveDevice)(session, 2);
    session.insert({1, 2}, "Pair");
    EXPECT_EQ(API(Commit)(session), 0);
    EXPECT_EQ(API(SelfTest)(session), 0);

    // Slots 4 and 5 get RigDev1 and RigDev2 because the removals above freed both names. The
    // unknown product in slot 5 still gets a device, whose text is "Unsupported".
    fit({"1 29811 101", "2 29811 102", "4 29812 104", "5 12345 105"});  // added
    EXPECT_EQ(afterReset(), "Pair 1 2, RigDev1 4, RigDev2 5 | Pair\nRigDev1\nRigDev2");
    EXPECT_EQ(session.text(1, 5, 20200), "Unsupported");

    // Pair keeps both its slots, with "2?" marking the absent card, and is gone from the carrier's
    // own list until that card is back. Until then, self-test and commit fail alike.
    fit({"1 29811 101", "4 29812 104"});  // pulled
    EXPECT_EQ(API(SelfTest)(session), -225419);
    EXPECT_EQ(afterReset(), "Pair 1 2?, RigDev1 4 | RigDev1");
    EXPECT_EQ(API(Commit)(session), -225419);

    // Slot 2 returns with serial 202 instead of 102 and Pair takes it. Slot 4 changes from 29812
    // to 29811, so its device now reports model 29968.
    fit({"1 29811 101", "2 29811 202", "4 29811 204"});  // put back as another of its kind, and swapped
    EXPECT_EQ(afterReset(), "Pair 1 2, RigDev1 4 | Pair\nRigDev1");
    EXPECT_EQ(session.number(2, 2, 30001), 202u);
    EXPECT_EQ(session.number(1, 4, 20003), 29968u);
  }

  EXPECT_EQ(countMissing(), 0u);
  EXPECT_EQ(library.stopDrivers(), 0);
  // Pair and RigDev1 are two devices and the cards in slots 1, 2 and 4 are three, which makes five
  // once the drivers stop.
  EXPECT_EQ(countMissing(), 5u);

  fit({"1 29811 101", "2 29811 202", "6 29812 106"});  // while it is stopped
  const tSession session("Rig");
  // The absent slot 4 still holds the name RigDev1, so the new card in slot 6 becomes RigDev2.
  // ResetConfiguration then forgets Pair and slot 4 and numbers one device for each fitted card.
  EXPECT_EQ(session.devices(), "Pair 1 2, RigDev1 4?, RigDev2 6");
  EXPECT_EQ(API(ResetConfiguration)(session), 0);
  EXPECT_EQ(session.devices(), "RigDev1 1, RigDev2 2, RigDev3 6");
  EXPECT_EQ(session.devicesOnCarrier(), "RigDev1\nRigDev2\nRigDev3");
}

TEST_F(RealCarrier, AMissingCardCanBeInsertedButOnlyDroppedByACommit) {
  fit({"1 29811 101"});
  const tSession session("Rig");
  fit({});
  API(Reset)(session);
  API(RemoveDevice)(session, 1);
  EXPECT_EQ(session.insert({1}, "Ghost"), tOutcome(0, 1010));
  EXPECT_EQ(API(Commit)(session), -225419);
  API(RemoveDevice)(session, 1);
  EXPECT_EQ(API(Commit)(session), 0);
  EXPECT_THAT(session.array(0, kCarrierIndex, 10101), testing::IsEmpty());
}

TEST_F(RealCarrier, ACommitThatTheCarrierRefusesIsUndone) {
  fit({"1 29811 101", "2 29811 102"});
  const tSession session("Rig");
  API(RemoveDevice)(session, 2);
  // The new name exists just in this session when the card is pulled, so the commit has a change
  // to lose.
  session.insert({2}, "Renamed");
  fit({"1 29811 101"});
  EXPECT_EQ(API(Commit)(session), -225419);
  // A second session sees the stored names, unaffected by the refused commit.
  EXPECT_EQ(tSession("Rig", 0).devices(), "RigDev1 1, RigDev2 2");

  fit({"1 29811 101", "2 29811 102"});
  // The first session still has its edit: the same commit succeeds once the card is back, with no
  // second insert.
  EXPECT_EQ(API(Commit)(session), 0);
  EXPECT_EQ(session.devicesOnCarrier(), "RigDev1\nRenamed");
}

TEST_F(RealCarrier, DoesNotStartOnADamagedConfigurationFile) {
  const char kFile[] = "fpgaFiles/qv7304/pxi7304.cfg";
  const std::string whole = readFile(rack.path() / kFile);
  // One copy lacks its last byte; the other keeps its length but has a different byte at offset
  // 100, so a check of size alone would not catch it.
  for (const std::string& damaged : {whole.substr(0, whole.size() - 1), std::string(whole).replace(100, 1, "?")}) {
    rack.write(kFile, damaged);
    EXPECT_EQ(tSession("Rig").opened, tOutcome(-201166, 501));
  }
  rack.write(kFile, whole);
  const tSession session("Rig");
  EXPECT_EQ(session.opened, tOutcome(0, 11));

  // A carrier that cannot be asked has no line to offer.
  library.stopDrivers();
  rack.write(kFile, "");
  // Starting at 1 shows that the failing call still writes 0.
  u32 reservable = 1;
  EXPECT_EQ(API(IsAnalogBusLineReservable)(session, 1, 0, 1, &reservable), -201166);
  EXPECT_EQ(reservable, 0u);
}

}  // namespace
