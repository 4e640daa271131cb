/*
 * Drives the broker from the host side, with driver classes of this executable that report what
 * happens to them through the one global listener. The fixture writes a store into a temporary
 * directory, points the platform variable at it and records the reported events, so that a test
 * can compare the order of opens, control codes and closes. Control code 1 comes from the
 * initializer, 2 from a client or a direct request, and 9 from the finalizer. Two tests use a
 * child process, because they exhaust descriptors or watch a process exit.
 */
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/driver/tDriverBroker.h"
#include "platform/objects/registration.h"
#include "platform/os/modules.h"
#include "platform/store/tHOLConfiguration.h"
#include "support/allocations.h"
#include "support/machine.h"
#include "support/status.h"
#include "support/tChildProcess.h"
#include "support/tRecordingSink.h"
#include "support/tTemporaryDirectory.h"

namespace nTest {

using namespace nQVBROD120;
using nQVVANT100::tGUID;

// Hears what happens on the driver side: "open", "close", or a control code.
std::function<void(const tGUID& device, const std::string& event, tStatus2& status)> listener;

class tDriver : public virtual iDriver {
  OBJECT_CLASS(tDriver, iDriver)

 public:
  // The status is local, so a failure that the listener sets on "close" goes no further.
  ~tDriver() override {
    tStatus2 status;
    listener(device, "close", status);
  }
  // The GUID is stored while the arguments are evaluated, so later events, the destructor's
  // included, name the right device.
  void open(const tGUID& own, tStatus2& status) override { listener(device = own, "open", status); }
  void control(u32 code, iControlParameterBlock& request, iControlParameterBlock& reply, tStatus2& status) override {
    listener(device, std::to_string(code), status);
    // Most requests here are sent without blocks, so the request is read only when it holds
    // something; 41 is answered with 42.
    if (request.getUnreadSize() != 0) reply.writeU32(request.readU32(status) + 1, status);
  }

 private:
  tGUID device;
};

// Its event "1" follows "open" and precedes any request, which is how the tests recognize a
// completed start.
class tInitializer : public virtual nQVBROD100::iDriverInitializer {
  OBJECT_CLASS(tInitializer, iDriverInitializer)

 public:
  void initialize(nQVBROD100::tDriverProxy& proxy, tStatus2& status) override {
    proxy.control(1, nullptr, nullptr, status);
  }
};

class tFinalizer : public virtual iDriverFinalizer {
  OBJECT_CLASS(tFinalizer, iDriverFinalizer)

 public:
  void initialize(iDriverProxy& proxy, tStatus2& status) override { proxy.control(9, nullptr, nullptr, status); }
};

class tClient : public virtual iDriverClient {
  OBJECT_CLASS(tClient, iDriverClient)

 public:
  // The client keeps a proxy of its own, because it goes on sending requests long after this call
  // has returned.
  void initialize(iDriverProxy& source, tStatus2& status) override { proxy = source.createControlProxy(status); }
  void selfTest(tStatus2& status) override { proxy->control(2, nullptr, nullptr, status); }
  void deviceReset(tStatus2&) override {}
  tObject* queryInterface(const nQVVANT100::tClass&, tStatus2&) override { return nullptr; }

 private:
  std::unique_ptr<iDriverProxy> proxy;
};

}  // namespace nTest

// The store below names these classes as text, so they have to be registered for the broker to
// create them by name.
REGISTER_CLASS(nTest::tClient)
REGISTER_CLASS(nTest::tDriver)
REGISTER_CLASS(nTest::tFinalizer)
REGISTER_CLASS(nTest::tInitializer)

namespace nTest {
namespace {

using nQVVANT100::adoptAs;
using testing::ElementsAre;

// "Own" is served wholly by this executable. "Loaded" names a driver class that is not registered
// here, so it needs a driver-side library, and "Bare" has no driver at all.
constexpr char kStore[] = R"({"version": 1,
  "classes": [
    {"name": "Own", "driverClass": "nTest::tDriver", "initializerClass": "nTest::tInitializer",
     "clientClass": "nTest::tClient", "finalizerClass": "nTest::tFinalizer"},
    {"name": "Loaded", "driverClass": "nTest::tLoadedDriver", "clientClass": "nRELVO100::t3761DriverClient"},
    {"name": "Bare"}],
  "objects": [
    {"name": "A", "class": "Own", "guid": "00000001-0000-0000-0000-000000000000"},
    {"name": "B", "class": "Own", "guid": "00000002-0000-0000-0000-000000000000"},
    {"name": "C", "class": "Loaded", "guid": "00000003-0000-0000-0000-000000000000"},
    {"name": "D", "class": "Bare", "guid": "00000004-0000-0000-0000-000000000000"}]})";

// The numbers match the first group of the GUIDs in the store; 5 has no object there.
constexpr tYZGUID kA{1}, kB{2}, kLoaded{3}, kBare{4}, kUnknown{5};
constexpr i32 kDriverFailure = -200999;

tStatus2 send(const tGUID& device, u32 code, std::string_view host = "") {
  tStatus2 status;
  tDriverBroker::controlDriver(device, host, code, nullptr, nullptr, status);
  return status;
}

std::unique_ptr<iDriverClient> createClient(const tGUID& device, tStatus2& status) {
  return adoptAs<iDriverClient>(tDriverBroker::createDriverClient(device, "", status), status);
}

// Looks for a class that the library brings with it. The status is local, since a failed lookup is
// an expected answer and must not spoil the fixture's status.
bool isLibraryLoaded() {
  tStatus2 status;
  return nQVVANT100::tClass::forName("nRELVO100::tDriverClient", status) != nullptr;
}

// The destructor expects the shared status to be free of errors, so a test that provokes a failure
// catches it in a status of its own.
struct Broker : testing::Test {
  Broker() {
    directory.write("store.json", kStore);
    nQVSTOVAI100::closeStore();
    listener = [this](const tGUID&, const std::string& event, tStatus2& outcome) {
      // Drivers of different devices can report from different threads at once.
      const std::lock_guard lock(mutex);
      events.push_back(event);
      if (event == failingEvent) outcome.setCode(kDriverFailure);
    };
  }
  ~Broker() override {
    // Replaced before the drivers stop: a test's own listener may refer to locals that are gone by
    // now, and a failingEvent still set to "9" would make this stop fail.
    listener = [](auto&&...) {};
    tDriverBroker::stopAllDrivers(status);
    nQVSTOVAI100::closeStore();
    EXPECT_OK(status);
  }

  // The name is written with a line ending, which must not become part of the name that is loaded.
  void nameDriverSide(const std::string& name) { directory.write(kDriverSideFileName, name + "\r\n"); }

  // The directory comes before the variable, whose initializer needs its path.
  const tTemporaryDirectory directory;
  const tScopedVariable variable{nOS::kPlatformDirectoryVariable, directory.path().string().c_str()};
  tStatus2 status;
  std::mutex mutex;
  std::vector<std::string> events;
  std::string failingEvent;
};

TEST_F(Broker, ADriverRunsFromItsFirstUseToItsStopAndClientsOutliveIt) {
  const auto client = createClient(kA, status);
  // A second client finds the driver running, so no second "open" or "1" is recorded. Stopping B,
  // which was never started, is neither an event nor an error.
  createClient(kA, status);
  client->selfTest(status);
  tDriverBroker::stopDriver(kB, status);
  EXPECT_THAT(events, ElementsAre("open", "1", "2"));

  events.clear();
  tDriverBroker::stopDriver(kA, status);
  // The client was made before the stop, yet its request starts the driver afresh: "open" and "1"
  // come again before its "2".
  client->selfTest(status);
  EXPECT_THAT(events, ElementsAre("9", "close", "open", "1", "2"));

  nQVBROD100::tFixedSizeControlParameterBlock request(4), reply(4);
  request.writeU32(41, status);
  tDriverBroker::controlDriver(kA, "127.0.0.1", 500, 3, &request, &reply, status);
  EXPECT_EQ(reply.readU32(status), 42u);
}

TEST_F(Broker, AFailedStartLeavesNothingAndAFailedFinalizerStopsNoStop) {
  // The driver is already open when its initializer fails, so it is closed again, without a
  // finalizer. The next request then starts from "open".
  failingEvent = "1";
  EXPECT_THAT(send(kA, 2), HasCode(kDriverFailure));
  failingEvent = "9";
  EXPECT_OK(send(kA, 2));
  EXPECT_THAT(events, ElementsAre("open", "1", "close", "open", "1", "2"));

  tDriverBroker::startDriver(kB, status);
  events.clear();
  tStatus2 stopping;
  tDriverBroker::stopAllDrivers(stopping);
  // Both finalizers fail and both drivers are closed all the same; the failure is still reported
  // to the caller.
  EXPECT_THAT(stopping, HasCode(kDriverFailure));
  EXPECT_THAT(events, ElementsAre("9", "close", "9", "close"));
}

TEST_F(Broker, SaysWhyADeviceCannotBeReached) {
  tRecordingSink sink;
  EXPECT_THAT(send(kA, 2, "127.0.0.2"), HasCode(kStatusRemoteHost));
  EXPECT_THAT(send(kUnknown, 2), HasCode(kStatusNoSuchStoreObject));
  EXPECT_THAT(send(kBare, 2), HasCode(kStatusDeviceHasNoDriver));
  EXPECT_THAT(send(kLoaded, 2), HasCode(kStatusNoDriverSide));
  nameDriverSide("absent.dll");
  EXPECT_THAT(send(kLoaded, 2), HasCode(kStatusNoDriverSide));

  // A zero would cut the name short, and leave another library's name; so would a line too long for a path.
  for (const std::string& cut : {std::string(RELVOU_LIBRARY_PATH) + std::string(1, '\0') + "x",
                                 std::string(RELVOU_LIBRARY_PATH) + '\x01', std::string(5000, 'a')}) {
    nameDriverSide(cut);
    const tRecordingSink refusals;
    EXPECT_THAT(send(kLoaded, 2), HasCode(kStatusNoDriverSide));
    EXPECT_THAT(refusals.lines, testing::Contains(testing::HasSubstr("holds a control character")));
  }
  EXPECT_FALSE(isLibraryLoaded());

  // Only the directory's own file names the library, never one that a link leads to.
  const std::filesystem::path file = directory.path() / kDriverSideFileName;
  std::filesystem::remove(file);
  // Not every account may create links on Windows, so a failure here skips the check instead of
  // failing the test.
  std::error_code linkError;
  std::filesystem::create_symlink(directory.write("named.txt", RELVOU_LIBRARY_PATH), file, linkError);
  if (!linkError) {
    EXPECT_THAT(send(kLoaded, 2), HasCode(kStatusNoDriverSide));
  }
  std::filesystem::remove(file);
#ifndef _WIN32
  // A library of the directory is one of its files: only one that is trusted as they are is loaded.
  const std::string library = directory.write("own.so", readFile(RELVOU_LIBRARY_PATH));
  const std::string plain = directory.write("plain.so", "no library");
  // With these rights the file passes the access checks and is refused by the loader itself, as
  // its text is no library.
  chmod(plain.c_str(), 0640);
  const std::string linked = (directory.path() / "linked.so").string();
  std::filesystem::create_symlink(library, linked);
  // The order of the rows matters, because two of them change the same own.so: the second sets its
  // mode back to 0644, which leaves the foreign owner as the sole reason for refusal. An account
  // that may not give files away skips that row.
  const struct {
    const char* name;
    std::function<bool()> make;  // false where this account cannot
    const char* logged;
  } kLibraries[] = {
      {"plain.so", [] { return true; }, "plain.so does not load"},
      {"own.so", [&] { return chmod(library.c_str(), 0666) == 0; },
       "own.so is not loaded: it is open to accounts outside the group"},
      {"own.so", [&] { return chmod(library.c_str(), 0644) == 0 && chown(library.c_str(), 12345, 12345) == 0; },
       "own.so is not loaded: an account that is not trusted owns it"},
      {"linked.so", [] { return true; }, "linked.so is not loaded: it is a link"},
  };
  for (const auto& [name, make, logged] : kLibraries) {
    if (!make()) continue;
    nameDriverSide(name);
    const tRecordingSink refusals;
    EXPECT_THAT(send(kLoaded, 2), HasCode(kStatusNoDriverSide)) << logged;
    EXPECT_THAT(refusals.lines, testing::Contains(testing::HasSubstr(logged)));
  }
  EXPECT_FALSE(isLibraryLoaded());
  std::filesystem::remove(file);
#endif
  for (const char* const unset : {static_cast<const char*>(nullptr), ""}) {
    // Hides the fixture's value for one round; the directory is found again after the loop.
    const tScopedVariable variable(nOS::kPlatformDirectoryVariable, unset);
    EXPECT_THAT(send(kLoaded, 2), HasCode(kStatusNoPlatformDirectory));
  }

  nameDriverSide(RELVOU_LIBRARY_PATH);
  // This library loads, but it has no nTest::tLoadedDriver, so the code changes from a missing
  // driver side to an unknown class. The failed start must also let go of the library, as the
  // check below shows.
  EXPECT_THAT(send(kLoaded, 2), HasCode(kStatusUnknownClass));

  EXPECT_THAT(sink.lines, testing::Contains(testing::HasSubstr("absent.dll does not load")));
  EXPECT_FALSE(isLibraryLoaded());
  EXPECT_TRUE(events.empty());
}

TEST_F(Broker, ADeviceThatIsStartingHoldsUpItsOwnCallersOnly) {
  std::promise<void> starting, mayGoOn;
  std::vector<std::string> eventsOfA;  // The broker's lock is all that guards it.
  listener = [&](const tGUID& device, const std::string& event, tStatus2&) {
    // Events of B are left out, since B is not guarded by the lock that holds for A, and the
    // vector has no mutex.
    if (device != kA) return;
    if (event == "1") {
      starting.set_value();
      // Holds A inside its initializer. A second initialization would throw here, because a
      // promise gives out its future once.
      mayGoOn.get_future().wait();
    }
    eventsOfA.push_back(event);
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([] { EXPECT_OK(send(kA, 2)); });
  // Without this wait B could be served before A had begun to start, and the test would prove
  // nothing.
  starting.get_future().wait();
  // Has to return while A is still held up; if B waited for A, the test would hang, as A is
  // released further down.
  EXPECT_OK(send(kB, 2));
  tDriverBroker::stopDriver(kB, status);
  mayGoOn.set_value();
  for (std::thread& thread : threads) thread.join();
  EXPECT_THAT(eventsOfA, ElementsAre("open", "1", "2", "2", "2", "2"));
}

TEST_F(Broker, RequestsThatRaceWithStopsAlwaysMeetAnInitializedDriver) {
  std::thread sender([] {
    for (int i = 0; i < 500; ++i) EXPECT_OK(send(kA, 2));
  });
  for (int i = 0; i < 500; ++i) tDriverBroker::stopAllDrivers(status);
  sender.join();
  // Reads each event against the one before it, hence the start at 1. "1" must come directly after
  // "open" and nowhere else, and "open" directly after "close", so no request slips in between
  // opening and initializing.
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(events[i] == "1", events[i - 1] == "open");
    EXPECT_EQ(events[i] == "open", events[i - 1] == "close");
  }
}

TEST_F(Broker, RunningOutOfMemoryAnywhereInAStartCanBeTriedAgain) {
  // The fixture's listener appends to a vector, which would add allocations of its own to the
  // sweep.
  listener = [](auto&&...) {};
  for (tAllocationSweep sweep; sweep.next();) {
    // Each round begins with no driver running, so that the sweep goes through a whole start.
    tDriverBroker::stopAllDrivers(status);
    tStatus2 own;
    const bool created = sweep.run([&] { return createClient(kA, own) != nullptr; });
    // Exactly one of the two must hold: a client, or a fatal status.
    ASSERT_NE(created, own.isFatal());
    // Sent from another thread, so a lock that the failed attempt left held would show even if its
    // own thread could take it again.
    std::thread([] { EXPECT_OK(send(kA, 2)); }).join();
  }
}

TEST_F(Broker, TheLibraryUnloadsOnceItsHostAndTheDriversHaveLetGo) {
  nameDriverSide(DRIVER_SIDE_FILE_NAME);
  for (int round = 0; round < 4; ++round) {
    nOS::tModule library(nOS::loadModule(nQVTQXS100::fromUTF8(RELVOU_LIBRARY_PATH)));
    auto client = createClient(kLoaded, status);
    ASSERT_OK(status);
    client->deviceReset(status);
    // The client's class comes from the library, so the client has to be gone before the library
    // may unload.
    client.reset();

    // Even rounds release the host's handle first, odd rounds the drivers. After the first release
    // the other holder keeps the library loaded, and after the second it must be gone.
    const bool hostFirst = round % 2 == 0;
    hostFirst ? library.reset() : tDriverBroker::stopAllDrivers(status);
    EXPECT_TRUE(isLibraryLoaded());
    hostFirst ? tDriverBroker::stopAllDrivers(status) : library.reset();
    EXPECT_FALSE(isLibraryLoaded());
  }
}

// The store is read first, and only the driver side's file is opened out of descriptors.
CHILD_ROLE(reachesTheDriverSideOutOfDescriptors) {
  send(kBare, 2);
  // Exit code 2 tells the parent that descriptors could not be used up, which differs from a wrong
  // answer.
  if (!takeEveryDescriptor()) return 2;
  const i32 exhausted = send(kLoaded, 2).getCode();
  giveBackSomeDescriptors();
  std::printf("%d %d\n", exhausted, send(kLoaded, 2).getCode());
  return 0;
}

TEST_F(Broker, AProcessOutOfDescriptorsIsToldSoAndReachesTheDriverSideOnceItHasThem) {
  nameDriverSide(RELVOU_LIBRARY_PATH);
  if (const char* const reason = whyDescriptorsCannotRunOut()) GTEST_SKIP() << reason;
  tChildProcess child("reachesTheDriverSideOutOfDescriptors");
  const std::string codes = child.readLine();
  ASSERT_NE(child.wait(), 2) << "the child could not be left without descriptors";
  // The second code is the unknown class, since the named library loads but lacks the driver
  // class.
  EXPECT_EQ(codes, std::to_string(kStatusTooManyOpenFiles) + ' ' + std::to_string(kStatusUnknownClass));
}

CHILD_ROLE(exitWithRunningDrivers) {
  listener = [](const tGUID&, const std::string& event, tStatus2&) { std::puts(event.c_str()); };
  // The loaded driver reports nothing to this listener, so the printed events are those of A. Both
  // drivers are still running when the role returns.
  return send(kLoaded, 2).isFatal() || send(kA, 2).isFatal();
}

TEST_F(Broker, AProcessExitsCleanlyWithoutFinalizingItsDrivers) {
  nameDriverSide(DRIVER_SIDE_FILE_NAME);
  tChildProcess child("exitWithRunningDrivers");
  // The empty line stands for the end of the output: a "9" or "close" reported during exit would
  // be read in its place.
  for (const char* const line : {"open", "1", "2", ""}) EXPECT_EQ(child.readLine(), line);
  EXPECT_EQ(child.wait(), 0);
}

}  // namespace
}  // namespace nTest
