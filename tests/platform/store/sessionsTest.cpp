/*
 * Checks sessions, readers, writers and sandboxes of the store within one process. The fixture
 * writes a small store whose classes name the test doubles below: a driver that does nothing, a
 * client that records the devices it is told of, and a state check that wants a card for each
 * device. Tests change the store through a writer's save or a sandbox's synchronize, then compare
 * what fresh readers, older readers and the client have seen. The shared status has to be free of
 * failures at the end, so an expected failure is taken out with failure().
 */
#include <deque>

#include "platform/driver/tDriverBroker.h"
#include "platform/objects/registration.h"
#include "platform/store/deviceInterfaces.h"
#include "platform/store/tHOLConfiguration.h"
#include "platform/store/tStorageSandbox.h"
#include "support/allocations.h"
#include "support/status.h"
#include "support/tRack.h"

namespace nTest {

using namespace nQVSTOV100;
using namespace nQVTQXA100;
using nQVPIRK100::makeValue;
using testing::ElementsAre;
using testing::IsEmpty;
using tReader = tStorageSessionReaderWithLock;
using tWriter = tStorageSessionWriterWithLock;

// This code and the next are negative, which makes a status fatal; a positive one would only be a
// warning and stop no commit.
constexpr i32 kFinding = -201357;
constexpr i32 kRefusal = -225400;

// Runs under guarded because the client calls it in the middle of a commit: when memory runs out
// there, the exception becomes a code in status and does not leave the callback.
tNames namesOfDevices(const tReader& reader, tStatus2& status) {
  return guarded(status, [&] {
    std::vector<tYZGUID> devices;
    reader.appendObjectsForStorageClass(kStorageClassDevice, devices, status);
    tNames names;
    for (const tYZGUID& device : devices) names.push_back(reader.getName(device, status));
    return names;
  });
}

// What the carrier was last given, and a device name that it refuses.
tNames carriersDevices;
const tName kRefusedName = u"Refused";

class tDriver : public nQVBROD120::iDriver {
  OBJECT_CLASS(tDriver, iDriver)

 public:
  void open(const nQVVANT100::tGUID&, tStatus2&) override {}
  void control(u32, nQVBROD100::iControlParameterBlock&, nQVBROD100::iControlParameterBlock&, tStatus2&) override {}
};

// Stands for the carrier's side of a commit. A sandbox gives it the session to be taken over, and
// a fatal status from it makes the commit fail.
class tClient : public nQVBROD120::iDriverClient, public iDeviceConfigurationSynchronizer {
  OBJECT_CLASS(tClient, iDriverClient, iDeviceConfigurationSynchronizer)

 public:
  void initialize(nQVBROD120::iDriverProxy&, tStatus2&) override {}
  void selfTest(tStatus2&) override {}
  void deviceReset(tStatus2&) override {}
  // Answers each query with itself, whatever class is asked for, so it is found as the
  // synchronizer too.
  tObject* queryInterface(const nQVVANT100::tClass&, tStatus2&) override { return this; }
  void reconcileStoredDevices(tWriter&, tStatus2&) override {}

  void synchronizeCarrier(iStorageSession* session, tStatus2& status) override {
    // Recorded before the refusal is decided, so a test can see the last list even after a refused
    // commit.
    carriersDevices = namesOfDevices(tReader(session, status), status);
    if (std::count(carriersDevices.begin(), carriersDevices.end(), kRefusedName)) status.setCode(kRefusal);
  }
};

// A device without children counts as illegal, which lets a test produce a finding by leaving out
// the card.
class tNeedsCards : public iDeviceSpecificStorageStateCheck {
  OBJECT_CLASS(tNeedsCards, iDeviceSpecificStorageStateCheck)

 public:
  u32 checkDeviceState(const tReader& reader, const tYZGUID& device, tStatus2& findings, tStatus2& status) override {
    // A failed lookup may also give an empty list, so the finding is set only while status is not
    // fatal.
    if (reader.getChildren(device, status).empty() && status.isNotFatal()) findings.setCode(kFinding);
    return findings.isFatal() || status.isFatal();
  }
};

class Sessions : public testing::Test {
 protected:
  Sessions() {
    // Old is in order because A/Card1 names it as its parent. That card takes slot 1 of A, so
    // devices added to A start at slot 2. B has no cards.
    rack.write("store.json", R"({"version": 1,
      "classes": [
        {"name": "Carrier", "guid": "5E0C7A31-94D2-3B67-8A1F-2C60D37B49E5", "driverClass": "nTest::tDriver",
         "clientClass": "nTest::tClient"},
        {"name": "Device", "guid": "C1B74069-2108-3D9C-6DBD-F106BC02CA2E", "stateCheckClass": "nTest::tNeedsCards"},
        {"name": "Card", "guid": "BD95268D-8AF7-3AC4-9697-9FED9A8DC51F"},
        {"name": "Device 1", "modelName": "One", "base": "Device"},
        {"name": "Card 1", "modelName": "One", "base": "Card"}],
      "objects": [
        {"name": "A", "class": "Carrier"},
        {"name": "B", "class": "Carrier"},
        {"name": "Old", "class": "Device 1", "parent": "A"},
        {"name": "A/Card1", "class": "Card 1", "parent": "Old", "carrier": "A", "slot": 1}]})");
    session = tStorageSessionBuilderAndBroker::getSession({}, status);
    // The list is a global and would otherwise still hold what an earlier test left in it.
    carriersDevices.clear();
  }

  void TearDown() override {
    // Stops the drivers before the check, so that a failure while stopping them is reported as
    // well.
    nQVBROD120::tDriverBroker::stopAllDrivers(status);
    EXPECT_OK(status);
  }

  // The device and its one card.
  std::vector<tYZGUID> addDevice(tWriter& writer, const tName& name, const tName& carrier, u32 slot) {
    // The name follows from the place: carrier B and slot 2 give B/Card2.
    const tName cardName = nStorageSessionBrannetCard::generateBrannetCardName(carrier, slot, status);
    const tPropertyBag device{{kAttributeObjectName, makeValue(name)}, {kAttributeObjectModelName, makeValue(u"One")}};
    const tPropertyBag card{{kAttributeObjectName, makeValue(cardName)},
                            {kAttributeObjectModelName, makeValue(u"One")},
                            {kAttributeParentName, makeValue(name)},
                            {kAttributeCarrierName, makeValue(carrier)},
                            {kAttributeSlot, makeValue(slot)}};
    // The elements of a braced list are evaluated from left to right, so the device exists before
    // the card that names it as parent. Callers rely on the order of the result: the device at 0,
    // its card at 1.
    return {writer.addObject(kStorageClassDevice, device, status), writer.addObject(kStorageClassCard, card, status)};
  }

  std::vector<tYZGUID> addDevice(tStorageSandbox& sandbox, const tName& name, const tName& carrier, u32 slot) {
    return addDevice(*sandbox.getSandboxWriterPtr(status), name, carrier, slot);
  }

  // Takes a new reader for each call and so shows what has been saved, not what a writer or
  // sandbox still holds.
  tNames storedDevices() { return namesOfDevices(tReader(session, status), status); }
  static tYZGUID guidOf(const tName& name) { return tRack::guidOf(name).getPlain(); }
  // Hands out the status and leaves a fresh one. Without that, the failure would stay in status,
  // disturb the next call and fail TearDown.
  tStatus2 failure() { return std::exchange(status, {}); }

  tRack rack;
  tStatus2 status;
  iStorageSession* session;
};

TEST_F(Sessions, AWritersWorkIsItsOwnUntilItSaves) {
  {
    // This writer goes away without a save, so Lost must not turn up in the lists below.
    tWriter abandoned(session, status);
    addDevice(abandoned, u"Lost", u"A", 2);
  }
  // Opened before the save, this reader goes on showing only Old after it.
  const tReader earlier(session, status);
  tWriter writer(session, status);
  const std::vector<tYZGUID> added = addDevice(writer, u"New", u"B", 2);
  EXPECT_THAT(namesOfDevices(writer, status), ElementsAre(u"Old", u"New"));
  EXPECT_THAT(storedDevices(), ElementsAre(u"Old"));

  writer.save(status);
  EXPECT_THAT(namesOfDevices(earlier, status), ElementsAre(u"Old"));
  const tReader later(session, status);
  // Names are found whatever their case: the object was added as New.
  EXPECT_EQ(guidOf(u"new"), added[0]);
  EXPECT_THAT(later.getChildren(guidOf(u"B"), status), ElementsAre(added[0]));
  EXPECT_EQ(later.getParent(added[1], status), added[0]);
  EXPECT_EQ(later.getAttributeString(added[1], kAttributeObjectName, status), u"B/Card2");
  EXPECT_THAT(carriersDevices, IsEmpty()) << "only a sandbox tells the carrier";
}

TEST_F(Sessions, RefuseWhatDoesNotFit) {
  tWriter writer(session, status);
  // Clashes with the carrier B, since names are compared without case and across classes.
  addDevice(writer, u"b", u"A", 2);
  EXPECT_THAT(failure(), HasCode(kStatusStoreConflict));
  // Without a model name no class can be found for the device, hence a missing object and not a
  // missing property.
  writer.addObject(kStorageClassDevice, {{kAttributeObjectName, makeValue(u"NoModel")}}, status);
  EXPECT_THAT(failure(), HasCode(kStatusNoSuchStoreObject));
  // Old exists, but as a device, and the lookup asks for a carrier.
  writer.getObjectGUIDFromName(u"Old", kStorageClassCarrier, status);
  EXPECT_THAT(failure(), HasCode(kStatusNoSuchStoreObject));
  // The slot is a number, so it cannot be set as text. A carrier has no slot at all, which gives
  // the same code below.
  writer.setAttributeString(guidOf(u"A/Card1"), kAttributeSlot, u"1", status);
  EXPECT_THAT(failure(), HasCode(kStatusNoSuchProperty));
  writer.getAttributeU32(guidOf(u"A"), kAttributeSlot, status);
  EXPECT_THAT(failure(), HasCode(kStatusNoSuchProperty));

  const tReader remote(tStorageSessionBuilderAndBroker::getSession(tURL(u"elsewhere", status), status), status);
  EXPECT_THAT(failure(), HasCode(kStatusRemoteHost));
  // The reader was built although its session failed. Using it must give a code, not a crash.
  remote.getName(guidOf(u"A"), status);
  EXPECT_THAT(failure(), HasCode(kStatusBadPointer));
}

TEST_F(Sessions, CountUpATakenName) {
  rack.addObjects(R"({"name": "Dev9", "class": "Carrier"}, {"name": "Dev10", "class": "Carrier"},
                     {"name": "99", "class": "Carrier"})");
  // Counting goes on from the digits at the end. Dev9 is taken and so is Dev10, which leaves
  // Dev11; 99 grows a digit to 100; old has no digits and becomes old2. A free or empty name comes
  // back unchanged.
  const tReader reader(session, status);
  const std::pair<tName, tName> cases[] = {
      {u"Free", u"Free"}, {u"", u""}, {u"old", u"old2"}, {u"Dev9", u"Dev11"}, {u"99", u"100"}};
  for (const auto& [name, unique] : cases) EXPECT_EQ(reader.getUniqueName(name, status), unique);
}

TEST_F(Sessions, AMissingCardIsPresentOnlyWhereItIsSimulated) {
  // For a missing card, simulating the card or its carrier alone is not enough; both together are,
  // and so is IVI simulation of the carrier by itself.
  const struct {
    u32 missing, cardSimulated, carrierSimulated, carrierIVISimulated;
    bool present;
  } cases[] = {{0, 0, 0, 0, true},  {1, 0, 0, 0, false}, {1, 1, 0, 0, false},
               {1, 0, 1, 0, false}, {1, 1, 1, 0, true},  {1, 0, 0, 1, true}};
  // Never saved: the flags are set and read in the writer's own copy, and each round sets all four
  // anew.
  tWriter writer(session, status);
  const tYZGUID card = guidOf(u"A/Card1");
  for (const auto& each : cases) {
    writer.setAttributeU32(card, kAttributeIsMissing, each.missing, status);
    writer.setAttributeU32(card, kAttributeIsSimulated, each.cardSimulated, status);
    writer.setAttributeU32(guidOf(u"A"), kAttributeIsSimulated, each.carrierSimulated, status);
    writer.setAttributeU32(guidOf(u"A"), kAttributeIsIVISimulated, each.carrierIVISimulated, status);
    // The message is the row's index, which works because each is a reference into the array.
    EXPECT_EQ(nStorageSessionMultiClass::isPresent(writer, card, status), each.present) << &each - cases;
  }
}

TEST_F(Sessions, ACardWithoutItsDeviceIsInAnIllegalState) {
  tStatus2 findings;
  tWriter writer(session, status);
  EXPECT_FALSE(writer.isInIllegalState(guidOf(u"A/Card1"), findings, status));
  // The card still names Old as its parent. The save accepts that; the state is reported only when
  // asked for.
  writer.deleteObject(guidOf(u"Old"), status);
  writer.save(status);
  EXPECT_TRUE(tReader(session, status).isInIllegalState(guidOf(u"A/Card1"), findings, status));
}

TEST_F(Sessions, ASandboxShowsOthersOnlyOnceUpdatedAndCommitsOnTopOfThem) {
  // An empty name and localhost both lead to the store of this machine, so the two sandboxes
  // compete.
  tStorageSandbox first(u"", status);
  tStorageSandbox second(u"localhost", status);
  const std::vector<tYZGUID> ofFirst = addDevice(first, u"First", u"A", 2);
  std::vector<tYZGUID> ofSecond = addDevice(second, u"Second", u"B", 2);
  for (const tName name : {u"Old", u"A/Card1"}) {
    // What was deleted goes into the list for synchronize, like what was added.
    ofSecond.push_back(guidOf(name));
    second.getSandboxWriterPtr(status)->deleteObject(guidOf(name), status);
  }
  // Left out of the list on purpose of the check below: it stays in the sandbox but does not reach
  // the store.
  addDevice(second, u"NotListed", u"B", 3);
  EXPECT_THAT(storedDevices(), ElementsAre(u"Old"));

  first.synchronize(ofFirst, status);
  EXPECT_THAT(carriersDevices, ElementsAre(u"Old", u"First"));
  // The first commit is not visible here yet, and neither is Old, which this sandbox has deleted.
  EXPECT_THAT(namesOfDevices(*second.getSandboxWriterPtr(status), status), ElementsAre(u"Second", u"NotListed"));
  // The source reader shows the store as the sandbox took it, without the sandbox's own deletions.
  EXPECT_EQ(second.getSourceReader(status).getName(guidOf(u"Old"), status), u"Old");
  // Brings in First and keeps the sandbox's own changes on top, so Old stays deleted.
  second.update(status);
  EXPECT_THAT(namesOfDevices(*second.getSandboxWriterPtr(status), status),
              ElementsAre(u"First", u"Second", u"NotListed"));
  second.synchronize(ofSecond, status);
  EXPECT_THAT(storedDevices(), ElementsAre(u"First", u"Second"));
  EXPECT_THAT(carriersDevices, ElementsAre(u"First", u"Second"));
}

TEST_F(Sessions, ACommitIsAllOrNothing) {
  // A deque, because the commits returned below keep references to its elements, and emplace_back
  // on a vector could move them.
  std::deque<tStorageSandbox> sandboxes;
  const auto commit = [&](const tName& name, u32 slot, bool withItsCard) {
    tStorageSandbox& sandbox = sandboxes.emplace_back(u"", status);
    std::vector<tYZGUID> objects = addDevice(sandbox, name, u"A", slot);
    // Drops the card's GUID, so the device would be stored without a child and the state check
    // objects.
    if (!withItsCard) objects.pop_back();
    // Each commit also carries a device with nothing wrong with it, to show that no part of a
    // failed commit is stored.
    for (const tYZGUID& sound : addDevice(sandbox, u"Sound", u"B", 1)) objects.push_back(sound);
    // The list is copied since it is local to the outer lambda. Taking the failure out lets the
    // next commit start with a clean status.
    return [&, objects] { return sandbox.synchronize(objects, status), failure().getCode(); };
  };
  const auto withTakenName = commit(u"Rival", 2, true);
  const auto withTakenSlot = commit(u"Late", 6, true);
  const auto withFinding = commit(u"NoCards", 2, false);
  const auto withRefusal = commit(kRefusedName, 2, true);
  {
    tWriter writer(session, status);
    // Saved after the four sandboxes were made, so they do not know of it. It takes the name of
    // Rival, in other case, and slot 6 from Late.
    addDevice(writer, u"RIVAL", u"A", 6);
    writer.save(status);
  }
  const std::string before = readFile(rack.storePath());

  EXPECT_EQ(withTakenName(), kStatusStoreConflict);
  EXPECT_EQ(withTakenSlot(), kStatusStoreConflict);
  EXPECT_EQ(withFinding(), kFinding);
  // Conflicts and findings end a commit before the carrier hears of it.
  EXPECT_THAT(carriersDevices, IsEmpty());
  EXPECT_EQ(withRefusal(), kRefusal);
  // The list that was refused held Refused, yet the last one does not: after a refusal the carrier
  // is given the stored devices again.
  EXPECT_THAT(carriersDevices, ElementsAre(u"Old", u"RIVAL"));
  EXPECT_EQ(readFile(rack.storePath()), before);
  // The refused sandbox keeps its objects and can still be updated.
  sandboxes.back().update(status);
  EXPECT_THAT(namesOfDevices(*sandboxes.back().getSandboxWriterPtr(status), status),
              ElementsAre(u"Old", u"RIVAL", kRefusedName, u"Sound"));
}

TEST_F(Sessions, ACommitThatRunsOutOfMemoryChangesNothingAndCanBeRepeated) {
  tStorageSandbox sandbox(u"", status);
  const std::vector<tYZGUID> objects = addDevice(sandbox, u"New", u"A", 2);
  // Repeats the same commit with the same sandbox until a round succeeds. Each failed round has to
  // report lack of memory and leave only Old in the store.
  for (tAllocationSweep sweep; sweep.next();) {
    sweep.run([&] { sandbox.synchronize(objects, status); });
    if (status.isNotFatal()) break;
    ASSERT_THAT(failure(), HasCode(kStatusOutOfMemory));
    ASSERT_THAT(storedDevices(), ElementsAre(u"Old"));
  }
  EXPECT_THAT(storedDevices(), ElementsAre(u"Old", u"New"));
}

}  // namespace nTest

// The store in the fixture names these classes by text, so they are registered under their full
// names.
REGISTER_CLASS(nTest::tDriver)
REGISTER_CLASS(nTest::tClient)
REGISTER_CLASS(nTest::tNeedsCards)
