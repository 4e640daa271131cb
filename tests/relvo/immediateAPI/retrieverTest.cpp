// How the library finds and keeps the clients of devices, seen from a program that loads it and supplies them.

#include <atomic>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "common/statusCodes.h"
#include "platform/driver/tDriverBroker.h"
#include "platform/objects/registration.h"
#include "platform/os/modules.h"
#include "platform/sync/tMemBlockReferenceBase.h"
#include "qvbrannet/config/qvBrannetConfig.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "support/allocations.h"
#include "support/heap.h"
#include "support/machine.h"
#include "support/status.h"
#include "support/tRack.h"

namespace nTest {

using namespace nQVBROD120;
using nQVVANT100::tGUID;
using nRELVO100::tName;

// Atomic because clients may be created on several threads at once. The counters and the hook are
// shared by the whole program, so the fixture resets them before each test.
std::atomic<int> created;
std::atomic<int> destroyed;
std::function<void(const tGUID& device, tStatus2& status)> onInitialize;

// Accepts every request and does nothing, so whatever these tests see fail comes from the client
// side.
class tDriver : public virtual iDriver {
  OBJECT_CLASS(tDriver, iDriver)

 public:
  void open(const tGUID&, tStatus2&) override {}
  void control(u32, iControlParameterBlock&, iControlParameterBlock&, tStatus2&) override {}
};

// Counts every client, including each tClient, which derives from it. Its null answer to
// queryInterface makes it a client that can be created and initialized but not used.
class tUselessClient : public virtual iDriverClient {
  OBJECT_CLASS(tUselessClient, iDriverClient)

 public:
  tUselessClient() { ++created; }
  ~tUselessClient() override { ++destroyed; }

  void initialize(iDriverProxy& proxy, tStatus2& status) override { onInitialize(proxy.getDeviceGUID(), status); }
  void selfTest(tStatus2&) override {}
  void deviceReset(tStatus2&) override {}
  tObject* queryInterface(const nQVVANT100::tClass&, tStatus2&) override { return nullptr; }
};

// Hands out a wrapper around nothing, which refuses every operation at one known line.
class tClient : public tUselessClient {
  OBJECT_CLASS(tClient, tUselessClient)

 public:
  tObject* queryInterface(const nQVVANT100::tClass&, tStatus2& status) override {
    const char* const name = "nRELVO100::tDriverClientImmediateModeClientWrapper";
    // The class is looked up by its text at run time. The client owns the wrapper, so the pointer
    // returned is good only until the next query replaces it or the client is destroyed.
    wrapper.reset(nQVVANT100::tClass::forName(name, status)->newInstance(status));
    return wrapper.get();
  }

 private:
  std::unique_ptr<tObject> wrapper;
};

}  // namespace nTest

// The rack's descriptions refer to these classes by text, such as "nTest::tClient", so the
// registered names and those strings must change together.
REGISTER_CLASS(nTest::tClient)
REGISTER_CLASS(nTest::tDriver)
REGISTER_CLASS(nTest::tUselessClient)

namespace nTest {
namespace {

constexpr char kRetriever[] = "tImmediateModeClientRetriever";

// In these tests this failure is the sign of success: only a call that found its client and got
// the wrapper from it can end at this place.
auto ReachedTheClient() { return FailedAt(-223100, "Wrapper", 1054); }

bool isSessionTableOpen() {
  tStatus2 status;
  // Opening with kOpenExisting keeps the probe from creating the very memory it looks for. Any
  // status but kStatusNoSuchMemory counts as open.
  tMemBlockReferenceBase().openSharedMemory("qvBrannetConfigSessionManagerSharedMemory", 1,
                                            tMemBlockReferenceBase::kOpenExisting, status);
  return status.getCode() != kStatusNoSuchMemory;
}

// Sets up a rack with devices whose clients are counted, loads the library at run time and calls
// it through functions looked up by name. Each test ends with an unload that checks that no client
// was left over or destroyed twice.
class Retriever : public testing::Test {
 protected:
  Retriever() {
    created = destroyed = 0;
    onInitialize = [](const tGUID&, tStatus2&) {};
    // A class takes from its base what it does not state itself. "Useless" replaces only the
    // client of "Own", and "Unsupported" inherits the empty client of "Clientless".
    rack.addClasses(R"(
        {"name": "Own", "base": "PXI switch", "driverClass": "nTest::tDriver", "initializerClass": "",
         "clientClass": "nTest::tClient"},
        {"name": "Useless", "base": "Own", "clientClass": "nTest::tUselessClient"},
        {"name": "Clientless", "base": "Own", "clientClass": ""},
        {"name": "Unsupported", "base": "Clientless", "supported": false})");
    rack.addObjects(R"(
        {"name": "A", "class": "Own"}, {"name": "B", "class": "Own"}, {"name": "Useless1", "class": "Useless"},
        {"name": "Clientless1", "class": "Clientless"}, {"name": "Unsupported1", "class": "Unsupported"})");
  }
  ~Retriever() override { unload(); }

  void unload() {
    tStatus2 status;
    // Drivers are stopped while the library is still loaded. The counts can be compared only after
    // both steps, when nothing may hold a client any more.
    tDriverBroker::stopAllDrivers(status);
    library.reset();
    EXPECT_EQ(destroyed, created);
  }

  // Serves as the probe for a device's client: the names are dropped and only the status matters.
  tStatus2 ask(const tName& device, const std::string& system = "") const {
    tName names;
    tStatus2 status;
    find<decltype(nRELVO100::getRelayNames2)>("getRelayNames2")(system, device, names, status);
    return status;
  }

  tStatus2 connect(const tName& from, const tName& to) const {
    tStatus2 status;
    find<decltype(nRELVO100::connectSingle)>("connectSingle")(from, to, 0, status);
    return status;
  }

  tStatus2 disconnectAll(const tName& device) const {
    tStatus2 status;
    find<decltype(nRELVO100::disconnectAll)>("disconnectAll")(device, 0, status);
    return status;
  }

  // As "k1, k2"; or the code of the failure.
  std::string closedRelays(const tName& device) const {
    tName names;
    std::vector<u32> positions;
    tStatus2 status;
    find<decltype(nRELVO100::getRelayNames)>("getRelayNames")(device, names, status);
    // Only the first name gets the device in front, as in "Mux1/k0, k1", and the names after it go
    // with the same device. The positions come back in the order of the names, which the loop
    // below relies on to pair them.
    find<decltype(nRELVO100::getMultipleRelayPositions)>("getMultipleRelayPositions")(device + u"/" + names, positions,
                                                                                      status);
    if (status.isFatal()) return std::to_string(status.getCode());
    std::istringstream list(nQVTQXS100::toUTF8(names));
    std::string closed;
    for (const u32 position : positions) {
      std::string relay;
      // Skipping white space first removes the blank that follows each comma.
      std::getline(list >> std::ws, relay, ',');
      if (position == nQVTQXA100::kRelayPositionClosed) closed += (closed.empty() ? "" : ", ") + relay;
    }
    return closed;
  }

  // With an edit pending.
  void leaveASessionOpen() const {
    tBrannetSession session = 0;
    u32 reason = 0;
    EXPECT_EQ(find<decltype(qvBrannetConfig_Open)>("qvBrannetConfig_Open")("Carrier1", "", 1, &session, &reason), 0);
    // The session is neither saved nor closed here, so the unload that follows has to clear it
    // away.
    EXPECT_EQ(find<decltype(qvBrannetConfig_RemoveDevice)>("qvBrannetConfig_RemoveDevice")(session, 1), 0);
  }

  // Nothing ties the type to the text: the decltype and the name passed in must mean the same
  // function, or the call goes through a wrong signature.
  template <typename tFunction>
  tFunction* find(const char* name) const {
    return nOS::findFunction<tFunction>(library.get(), name);
  }

  static nOS::tModule load() { return nOS::tModule(nOS::loadModule(nQVTQXS100::fromUTF8(RELVOU_LIBRARY_PATH))); }

  tRack rack;
  // Declared after the rack, so the rack exists before the library is loaded and is still there
  // when the library goes.
  nOS::tModule library = load();
};

TEST_F(Retriever, AClientIsCreatedOnceAndOutlivesTheNamesOfItsDevice) {
  EXPECT_THAT(ask(u"A"), ReachedTheClient());
  EXPECT_THAT(ask(u"a", "127.0.0.1"), ReachedTheClient());
  EXPECT_THAT(ask(u"A", "elsewhere"), HasCode(kStatusRemoteHost));
  EXPECT_THAT(ask(u"C"), testing::AllOf(FailedAt(-200220, kRetriever, 196), IsDescribedAs(R"(device name: "C")")));

  // The new name keeps the GUID that "A" had. The client must be found again by that GUID, so "C"
  // is answered without a second creation.
  rack.edit(R"("name": "A")", R"("name": "C", "guid": ")" + tRack::guidOf(u"A").toString() + '"');
  EXPECT_THAT(ask(u"A"), HasCode(-200220));
  EXPECT_THAT(ask(u"C"), ReachedTheClient());
  EXPECT_EQ(created, 1);
  EXPECT_EQ(destroyed, 0);
}

TEST_F(Retriever, AFailureOfTheBrokerIsTriedAgainButAnUnusableClientIsNot) {
  // The failed initialization costs one client, created and destroyed, and the next call makes
  // another. That one stays alive, so the counts stand at 2 and 1 before the useless client is
  // asked for.
  onInitialize = [](const tGUID&, tStatus2& status) { status.setCode(-5); };
  EXPECT_THAT(ask(u"A"), HasCode(-5));
  onInitialize = [](const tGUID&, tStatus2&) {};
  EXPECT_THAT(ask(u"A"), ReachedTheClient());
  EXPECT_THAT(ask(u"Clientless1"), HasCode(kStatusDeviceHasNoDriver));
  const tStatus2 unsupported = ask(u"Unsupported1");
  EXPECT_THAT(unsupported, FailedAt(-201427, kRetriever, 99));
  EXPECT_FALSE(unsupported.getDescription());

  // The first call creates the third client, finds it unusable and destroys it, which gives 3 and
  // 2. The second call fails at another place in the retriever with the counts unchanged, so the
  // refusal was remembered.
  for (const u32 line : {278, 220}) {
    EXPECT_THAT(ask(u"Useless1"), FailedAt(-200069, kRetriever, line));
    EXPECT_EQ(created, 3);
    EXPECT_EQ(destroyed, 2);
  }
  EXPECT_THAT(ask(u"Useless1"), IsDescribedAs(R"(device: "Useless1")"));
}

// A hundred rounds, and twenty on Windows, where each load of the library and its files costs far more: a block or a
// client that an unload leaves shows from the second round on.
TEST_F(Retriever, UnloadAfterUnloadDestroysEachClientOnceAndLeavesNothingBehind) {
  const tName path = nQVTQXS100::fromUTF8(RELVOU_LIBRARY_PATH);
  std::size_t blocksOfPlatform = 0;
  for (int round = 1, rounds = roundsHere(100, 20); round <= rounds && !HasFailure(); ++round) {
    // "A" comes twice but must reuse its client, so four calls add three clients a round.
    for (const tName device : {u"A", u"B", u"Useless1", u"A"}) ask(device);
    EXPECT_EQ(created, 3 * round);
    EXPECT_OK(connect(u"/Mux1/ch0", u"com0"));
    EXPECT_OK(connect(u"/Carrier1Dev1/c0", u"bus0"));
    leaveASessionOpen();
    EXPECT_TRUE(isSessionTableOpen());

    unload();
    // The module can be held only if it is still loaded, so an empty result proves that the unload
    // was complete.
    EXPECT_FALSE(nOS::tModule(nOS::holdLoadedModule(path)));
    EXPECT_FALSE(isSessionTableOpen());
    // The first round sets the measure, since the platform may keep blocks from its own first use.
    // Later rounds must come back to exactly that number.
    if (round == 1) blocksOfPlatform = countHeapBlocks();
    EXPECT_EQ(countHeapBlocks(), blocksOfPlatform) << "round " << round;
    library = load();
  }
}

struct tRoad {
  tName device, from, to;
  std::string relays;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter of a failed case.
void PrintTo(const tRoad& road, std::ostream* out) {
  *out << nQVTQXS100::toUTF8(road.from) << " to " << nQVTQXS100::toUTF8(road.to);
}

// One device of each kind of client, and each sweep shared out between two cases, since a sweep takes long under the
// sanitizers.
constexpr std::size_t kPartsOfASweep = 2;
// The parameter pairs a connection with the index of the part of the sweep to run, counted from
// zero.
class FirstUse : public Retriever, public testing::WithParamInterface<std::tuple<tRoad, std::size_t>> {};

// Each round loads the library anew, so that what it reads, loads and builds on first use runs out too. A connection
// whose wait for settling runs out is made, and the next call finds it so.
TEST_P(FirstUse, ThatRunsOutOfMemoryFailsOnlyItselfAndAsThat) {
  const tRoad& road = std::get<tRoad>(GetParam());
  const std::size_t part = std::get<std::size_t>(GetParam());
  for (tAllocationSweep sweep(kSamplingWhenReloading, part, kPartsOfASweep); sweep.next();) {
    const tStatus2 outcome = sweep.run([&] { return connect(road.from, road.to); });
    EXPECT_THAT(outcome, IsOkOrOutOfMemory(sweep.hasFailed()));
    // On another thread, which would wait for ever for a lock that was left held.
    std::string closed, closedAfter;
    tStatus2 again, cleared;
    std::thread([&] {
      closed = closedRelays(road.device);
      again = connect(road.from, road.to);
      cleared = disconnectAll(road.device);
      closedAfter = closedRelays(road.device);
    }).join();
    // Either exactly the relays of the road are closed, or none are and the call failed. A route
    // closed in part, or a success without its relays, fails here.
    const bool isMade = closed == road.relays;
    EXPECT_TRUE(isMade || (outcome.isFatal() && closed.empty())) << closed;
    EXPECT_THAT(again, HasCode(isMade ? kStatusAlreadyConnected : 0));
    EXPECT_THAT(cleared, IsOk());
    EXPECT_EQ(closedAfter, "");
    unload();
    library = load();
  }
}

std::string nameOfAPart(const testing::TestParamInfo<FirstUse::ParamType>& info) {
  // Test names may hold only letters, digits and underscores. Parts are shown from one, as in
  // "Matrix1_part1".
  return nQVTQXS100::toUTF8(std::get<tRoad>(info.param).device) + "_part" +
         std::to_string(std::get<std::size_t>(info.param) + 1);
}

// Three roads times two parts make six cases; the range leaves out its upper end.
INSTANTIATE_TEST_SUITE_P(OfADevice, FirstUse,
                         testing::Combine(testing::Values(tRoad{u"Matrix1", u"/Matrix1/c0", u"c5", "kr3c0, kr3c5"},
                                                          tRoad{u"Carrier1Dev1", u"/Carrier1Dev1/c0", u"bus0",
                                                                "k1r0bus, k1r0c0"},
                                                          tRoad{u"Chassis1Mod1", u"/Chassis1Mod1/com0", u"no0", "k0"}),
                                          testing::Range(std::size_t{0}, kPartsOfASweep)),
                         nameOfAPart);

TEST_F(Retriever, ThreadsWaitForTheOneClientOfTheirDeviceAndForNoOther) {
  const tGUID slowDevice = tRack::guidOf(u"A");
  // Not std::latch, which can lose a wake-up with MinGW-w64 GCC 12.
  std::promise<void> creationBegan;
  std::promise<void> otherDeviceAnswered;
  onInitialize = [&](const tGUID& device, tStatus2&) {
    if (device != slowDevice) return;
    // A promise can be set only once, so a second creation for the same device would throw here.
    creationBegan.set_value();
    otherDeviceAnswered.get_future().wait();
  };

  std::vector<std::jthread> threads;
  for (int i = 0; i < 7; ++i) threads.emplace_back([&] { EXPECT_THAT(ask(u"A"), ReachedTheClient()); });
  // Waiting here makes sure that the creation for "A" is under way and blocked before "B" is asked
  // for. If one lock covered all devices, the call for "B" would never return.
  creationBegan.get_future().wait();
  EXPECT_THAT(ask(u"B"), ReachedTheClient());
  otherDeviceAnswered.set_value();
  // Clearing joins the threads, so all seven have their answers before the count is read: one
  // client for "A" and one for "B".
  threads.clear();
  EXPECT_EQ(created, 2);
}

}  // namespace
}  // namespace nTest
