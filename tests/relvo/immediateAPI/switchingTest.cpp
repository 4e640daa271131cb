/*
 * Drives the switching functions from call to relay and reads the result back through relay
 * positions, counts and settings. Most tests use the simulated devices of the fixture's rack and
 * pass one status through a run of calls, checking it at the end. Calls that are meant to fail go
 * through outcomeOf, which gives each its own status. Where the requests themselves matter, a
 * scripted driver records them instead. The later tests make allocations fail and let threads
 * compete, then check that no route is left half made.
 */
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/objects/registration.h"
#include "platform/os/systemRegistry.h"
#include "support/tChildProcess.h"
#include "support/tRecordingSink.h"
#include "tImmediateTest.h"

namespace nTest {

// Passes each request to the script along with the GUID of the device, so one function can play
// several devices and tell them apart.
class tScriptedDriver : public virtual nQVBROD120::iDriver {
  OBJECT_CLASS(tScriptedDriver, iDriver)

 public:
  // The GUID is known only from here on, so a device must be opened before its first request.
  void open(const tGUID& own, tStatus2&) override { device = own; }
  void control(u32 code, tBlock& request, tBlock& reply, tStatus2& status) override {
    script(device, code, request, reply, status);
  }

 private:
  tGUID device;
};

}  // namespace nTest

REGISTER_CLASS(nTest::tScriptedDriver)

namespace {

using Switching = tImmediateTest;
using tValues = std::vector<u32>;

// Names match in any case, as "/mux1/CH9" shows, and either end may carry the device for both. A
// route can need more than one relay: ch9 to com0 takes k9 and k16.
TEST_F(Switching, PathsCloseAndOpenTheirRelaysOnEveryKindOfDevice) {
  const struct {
    tName device, from, to;
    const char* relays;
  } kCases[] = {
      {u"Mux1", u"/mux1/CH9", u"com0", "k9, k16"},
      {u"Matrix1", u"r1", u"/Matrix1/c12", "kr1c12"},
      {u"Chassis1Mod1", u"/Chassis1Mod1/com3", u"/Chassis1Mod1/no3", "k3"},
      {u"Carrier1Dev1", u"/Carrier1Dev1/c1", u"bus2", "k1r2bus, k1r2c1"},
  };
  for (const auto& [device, from, to, relays] : kCases) {
    connectSingle(from, to, 1, status);
    EXPECT_EQ(closedRelays(device), relays);
    disconnectSingle(from, to, 0, status);
    EXPECT_EQ(closedRelays(device), "");
    connectSingle(from, to, 0, status);
    disconnectAll(device, 1, status);
    EXPECT_EQ(closedRelays(device), "");
    ASSERT_OK(status) << toUTF8(device);
  }
}

// What the variables name is what is opened, whatever the system's code page holds.
TEST_F(Switching, ARackMayBeNamedInAnyLetters) {
  const tRack greek(u8"\u03C1ack");
  connectSingle(u"/Mux1/ch9", u"com0", 1, status);
  EXPECT_EQ(closedRelays(u"Mux1"), "k9, k16");
  EXPECT_OK(status);
  EXPECT_TRUE(std::filesystem::exists(greek.path() / "run"));
  disconnectAll(u"Mux1", 1, status);
  // Done while the rack still exists, since it is destroyed at the end of this test.
  nQVBROD120::tDriverBroker::stopAllDrivers(status);
}

TEST_F(Switching, ListsReachSeveralDevicesAndAreAnsweredInTheirOrder) {
  // An entry without a device belongs to the one named before it, so the bracketed route is on
  // Matrix1. Passing through r2 closes two relays there, kr2c4 and kr2c5.
  const tName paths = u"/Matrix1/r0->c1, [c4->r2->c5], /Mux1/ch2->com0";
  connectMultiple(paths, 1, status);
  closeRelays(u"/Mux1/k5:6, /Matrix1/kr1c0", 1, status);
  openRelays(u"/Mux1/k6", 0, status);
  EXPECT_EQ(closedRelays(u"Matrix1"), "kr0c1, kr1c0, kr2c4, kr2c5");
  disconnectMultiple(paths, 0, status);

  const tName relays = u"/Mux1/k6:5, /Matrix1/kr1c0, kr1c1, /Mux1/k2";
  // The old content shows that the vector is replaced, not appended to.
  tValues values{99};
  getMultipleRelayPositions(relays, values, status);
  // The range k6:5 runs downwards, so k6, opened above, comes before k5, which is still closed. k2
  // is open again because its path was disconnected.
  EXPECT_THAT(values, ElementsAre(10437, 10438, 10438, 10437, 10437));
  getMultipleRelayCounts(relays, values, status);
  // Closing counts and opening does not: k6 and k2 were each closed and opened once and stand at
  // 1, while kr1c1 was never touched.
  EXPECT_THAT(values, ElementsAre(1, 1, 1, 0, 1));
  EXPECT_EQ(get<u32>(getSingleRelayPosition, u"/Mux1/k5"), 10438u);
  EXPECT_EQ(get<u32>(getSingleRelayCount, u"/Mux1/k2"), 1u);

  u32 value = 99;
  // A range is refused where one relay is expected, yet the value is that of its first relay: k5
  // is closed while k6 is open. Likewise the count below is that of k6, and an unknown relay gives
  // 0.
  EXPECT_THAT(outcomeOf(getSingleRelayPosition, u"/Mux1/k5:6", value), HasCode(-200211));
  EXPECT_EQ(value, 10438u);
  EXPECT_THAT(outcomeOf(getSingleRelayCount, u"/Mux1/k6:7", value), HasCode(-200211));
  EXPECT_EQ(value, 1u);
  EXPECT_THAT(outcomeOf(getSingleRelayCount, u"/Mux1/k99", value), HasCode(-200202));
  EXPECT_EQ(value, 0u);
}

TEST_F(Switching, AllDevicesSwitchBeforeAnyWaitsAndAFailureStopsTheRest) {
  addScriptedSwitches();
  std::string heard;
  i32 answer = 0;
  // Writes down the device and code of each request, then answers with whatever code the test has
  // set.
  script = [&](const tGUID& device, u32 code, tBlock&, tBlock&, tStatus2& outcome) {
    heard += (device == tRack::guidOf(u"A") ? " A" : " B") + std::to_string(code);
    outcome.setCode(answer);
  };
  // Returns only what this one call sent, since the record is cleared first. The outcome is
  // dropped on purpose, as some of the calls are meant to fail.
  const auto requestsOf = [&](auto function, auto... arguments) {
    heard.clear();
    outcomeOf(function, arguments...);
    return heard;
  };

  EXPECT_EQ(requestsOf(connectSingle, u"/A/x", u"y", 0), " A1008");
  // Any last argument but zero asks for the wait, which is the same request that waitForSettling
  // sends alone.
  EXPECT_EQ(requestsOf(disconnectSingle, u"/A/x", u"y", 2), " A1008 A1010");
  // The two ends lie on different devices, so the call is refused before any request goes out.
  EXPECT_EQ(requestsOf(connectSingle, u"/A/x", u"/B/y", 1), "");
  EXPECT_EQ(requestsOf(disconnectAll, u"B", 0), " B1020");
  EXPECT_EQ(requestsOf(disconnectAll, u"B", 1), " B1020 B1010");
  EXPECT_EQ(requestsOf(waitForSettling, u"B"), " B1010");
  // Both devices get their switching request before either is waited for, so they can settle at
  // the same time.
  EXPECT_EQ(requestsOf(connectMultiple, u"/A/x->y, /B/x->y", 1), " A1008 B1008 A1010 B1010");
  EXPECT_EQ(requestsOf(closeRelays, u"/B/k0, /A/k0", 0), " B1009 A1009");
  // The missing comma spoils the whole list, even though the entry for A is sound: the text is
  // read to its end before anything is sent.
  EXPECT_EQ(requestsOf(closeRelays, u"/A/k0, /B/k0 k1", 1), "");
  // An unknown device is found only when its turn comes. A has switched by then, but B is not
  // reached and no wait follows.
  EXPECT_EQ(requestsOf(closeRelays, u"/A/k0, /Nowhere/k0, /B/k0", 1), " A1009");
  answer = -200202;
  EXPECT_EQ(requestsOf(openRelays, u"/A/k0, /B/k0", 1), " A1009");
}

// Says the code of a connect, then what was logged.
CHILD_ROLE(connectAndSayWhatWasLogged) {
  // The sink stands before the connect so that it catches what the call logs.
  const tRecordingSink sink;
  tStatus2 status;
  connectSingle(u"/Mux1/ch9", u"com0", 0, status);
  std::printf("%d\n", status.getCode());
  for (const std::string& line : sink.lines) std::printf("%s", line.c_str());
  return 0;
}

TEST_F(Switching, WithoutTheStoresClientLibrariesNothingSwitchesAndTheLogSaysWhy) {
  if (nOS::hasSystemRegistry()) GTEST_SKIP() << "the registry is the machine's, which other test programs share";
  std::filesystem::remove(rack.path() / "registry.json");
  // A new process starts after the file is gone, so nothing loaded earlier in this one can hide
  // its absence.
  tChildProcess child("connectAndSayWhatWasLogged");
  EXPECT_EQ(child.readLine(), "-223109");
  EXPECT_EQ(child.readLine(),
            R"(The store's client libraries are not loaded: no value of the registry key Software\Valdrex\Quorrex in )"
            "the platform directory's registry.json names their folder");
  EXPECT_EQ(child.wait(), 0);
}

// The text of a range inside a route is a channel's name, which the device does not have.
TEST_F(Switching, ARangeInsideARouteNamesAChannel) {
  // A colon inside a route does not expand, so the device is asked for a channel called "r0:1" and
  // refuses it.
  const tStatus2 outcome = outcomeOf(connectMultiple, u"[/Matrix1/c0->r0:1->c1]", 0);
  EXPECT_THAT(outcome, HasCode(-200181));
  EXPECT_THAT(outcome.toText(), testing::HasSubstr("r0:1"));
  EXPECT_EQ(closedRelays(u"Matrix1"), "");
}

TEST_F(Switching, FindPathDescribesAFreeOrClosedRouteAndMovesNothing) {
  // Both results start with values that no case expects, so an output left unwritten would show in
  // the text.
  const auto find = [](const tName& from, const tName& to) {
    tName path = u"old";
    tPathCapability capability = kPathSourceConflict;
    const i32 code = outcomeOf(findPath, from, to, path, capability).getCode();
    return std::to_string(code) + ' ' + std::to_string(capability) + ' ' + toUTF8(path);
  };
  EXPECT_EQ(find(u"/Mux1/ch1", u"com0"), "0 10431 [/Mux1/ch1->/Mux1/com0] ");
  EXPECT_EQ(closedRelays(u"Mux1"), "");
  connectMultiple(u"[/Matrix1/c0->r2->c1], [c2->r3->c3]", 0, status);
  EXPECT_EQ(find(u"/Matrix1/c0", u"c1"), "0 10432 [/Matrix1/c0->/Matrix1/r2->/Matrix1/c1] ");
  // Finding no route is an answer and not an error: the code is 0, and the old path is replaced by
  // an empty one. Only the last case fails, because neither end names a device.
  EXPECT_EQ(find(u"/Matrix1/c4", u"c5"), "0 10434 ");
  EXPECT_EQ(find(u"/Mux1/ch1", u"ch2"), "0 10433 ");
  EXPECT_EQ(find(u"ch1", u"ch2"), "-200055 10433 ");
}

TEST_F(Switching, ChannelsKeepTheirSettingsAndKnowTheirRatings) {
  // Ends on 10440, which is also what an untouched channel reports.
  for (const u32 usage : {10439, 10441, 10440}) {
    setSwitchChannelUsage(u"/Matrix1/r0", usage, status);
    EXPECT_EQ(get<u32>(getSwitchChannelUsage, u"/Matrix1/r0"), usage);
  }
  EXPECT_THAT(outcomeOf(setSwitchChannelUsage, u"/Matrix1/r0", 1), FailedAt(-223100, "immediateAPI", 478));
  // The value is as wrong as above, but the unknown device is reported first.
  EXPECT_THAT(outcomeOf(setSwitchChannelUsage, u"/Nowhere/r0", 1), HasCode(-200220));
  u32 usage = 0;
  EXPECT_THAT(outcomeOf(getSwitchChannelUsage, u"r0", usage), HasCode(-200055));
  // A failed read still writes its output: the 0 has been replaced.
  EXPECT_EQ(usage, 10440u);

  setAnlgBusSharingEnable(u"/Carrier1Dev1/bus1", 1, status);
  EXPECT_EQ(get<u32>(getAnlgBusSharingEnable, u"/Carrier1Dev1/bus1"), 1u);
  EXPECT_EQ(get<u32>(getAnlgBusSharingEnable, u"/Carrier1Dev1/bus0"), 0u);
  EXPECT_EQ(get<u32>(getWireMode, u"/Mux1/ch0"), 1u);

  std::vector<f64> ratings;
  // Properties 0 to 11 each have a rating, in the order of the list below; 12 is the first one
  // refused.
  for (u32 property = 0; property < 12; ++property) {
    ratings.push_back(get<f64>(getVRXReadOnlyProperty, u"/Mux1/ch0", property));
  }
  EXPECT_THAT(ratings, ElementsAre(10e6, 50, 62.5, 60, 37.5, 1, 0.5, 2, 1.5, 30, 150, 125));
  EXPECT_THAT(outcomeOf(getVRXReadOnlyProperty, u"/Mux1/ch0", 12, ratings[0]), FailedAt(-223100, "immediateAPI", 622));
}

TEST_F(Switching, DevicesAnswerAboutThemselves) {
  // The figures hang together: 4 rows and 16 columns give 4 × 16 = 64 relays and 4 + 16 = 20
  // channels.
  EXPECT_EQ(get<u32>(getNumberOfRows, u"Matrix1"), 4u);
  EXPECT_EQ(get<u32>(getNumberOfColumns, u"Matrix1"), 16u);
  EXPECT_EQ(get<u32>(getNumberOfRelays, u"Matrix1"), 64u);
  EXPECT_EQ(get<u32>(getNumberOfSwitchChannels, u"Matrix1"), 20u);
  EXPECT_EQ(get<u32>(hasSwitchSettled, u"Matrix1"), 1u);
  EXPECT_EQ(get<f64>(getOnBoardTemperatureInDegreesCelsius, u"Matrix1"), 25);

  const tName relays = u"k0, k1, k2, k3, k4, k5, k6, k7";
  const tName channels = u"com0, com1, com2, com3, com4, com5, com6, com7, no0, no1, no2, no3, no4, no5, no6, no7";
  EXPECT_EQ(get<tName>(getRelayNames, u"Chassis1Mod1"), relays);
  EXPECT_EQ(get<tName>(getRelayNames2, "", u"Chassis1Mod1"), relays);
  EXPECT_EQ(get<tName>(getSwitchChannelNames, u"Chassis1Mod1"), channels);
  EXPECT_EQ(get<tName>(getSwitchChannelNames2, "127.0.0.1", u"Chassis1Mod1"), channels);
}

TEST_F(Switching, DevicesKeepTheirSettings) {
  setSettlingTime(u"Mux1", 0.25, status);
  EXPECT_DOUBLE_EQ(get<f64>(getSettlingTime, u"Mux1"), 0.25);
  for (const u32 flag : {0, 1}) {
    setAutoConnectABWhenScanning(u"Mux1", flag, status);
    // The two flags get opposite values, so mixing them up would show.
    setPwrDownLatchRelaysAfterSettling(u"Mux1", !flag, status);
    EXPECT_EQ(get<u32>(getAutoConnectABWhenScanning, u"Mux1"), flag);
    EXPECT_EQ(get<u32>(getPwrDownLatchRelaysAfterSettling, u"Mux1"), u32{!flag});
  }

  // Closed so that the reset has something to open. Afterwards k0 is gone from the list, and ch9
  // reaches com1 through k9 alone, where the 16x1 topology needs k16 as well.
  closeRelays(u"/Mux1/k0", 0, status);
  setTopologyAndReset(u"Mux1", u"1-Wire Dual 8x1 Mux", status);
  EXPECT_EQ(get<tName>(getCurrentTopology, u"Mux1"), u"1-Wire Dual 8x1 Mux");
  connectSingle(u"/Mux1/ch9", u"com1", 0, status);
  EXPECT_EQ(closedRelays(u"Mux1"), "k9");
}

// A NUL has no place in any of the texts, so a counted one that holds it is refused where it stands.
TEST_F(Switching, ATextWithANulInsideIsRefusedAndSwitchesNothing) {
  using namespace std::literals;
  // Gives the refused calls something to spoil: the disconnect below names this very route, and
  // its relay must still be closed at the end.
  connectSingle(u"/Matrix1/r0", u"c1", 0, status);
  ASSERT_OK(status);
  // The literal is split because \05 would be read as a single octal escape. The suffix s keeps
  // the length; without it the text would end at the NUL and name the valid channel c4.
  EXPECT_THAT(outcomeOf(connectSingle, u"/Matrix1/r1",
                        u"c4\0"
                        u"5"s,
                        0),
              HasCode(-200532));
  EXPECT_THAT(outcomeOf(connectMultiple, u"/Matrix1/c8->r2\0, /Mux1/ch1->com0"s, 0), HasCode(-200529));
  EXPECT_THAT(outcomeOf(closeRelays, u"/Mux1/k1\0, k2"s, 0), HasCode(-200530));
  EXPECT_THAT(outcomeOf(disconnectSingle, u"/Matrix1/r0", u"c1\0"s, 0), HasCode(-200532));
  EXPECT_THAT(outcomeOf(setSwitchChannelUsage, u"/Matrix1/c9\0"s, 10439), HasCode(-200532));
  u32 usage = 0;
  EXPECT_THAT(outcomeOf(getSwitchChannelUsage, u"/Matrix1/c9\0"s, usage), HasCode(-200532));
  EXPECT_EQ(usage, 10440u);
  std::vector<u32> positions;
  EXPECT_THAT(outcomeOf(getMultipleRelayPositions, u"/Mux1/k0\0"s, positions), HasCode(-200530));
  tName path = u"old";
  tPathCapability capability = kPathAvailable;
  EXPECT_THAT(outcomeOf(findPath, u"/Mux1/ch1", u"com0\0"s, path, capability), HasCode(-200532));
  // Both outputs are overwritten even though the call fails, so no old path can be taken for a
  // found one.
  EXPECT_EQ(capability, kPathUnsupported);
  EXPECT_EQ(path, u"");

  EXPECT_TRUE(outcomeOf(setTopologyAndReset, u"Mux1", u"1-Wire Dual 8x1 Mux\0"s).isFatal());
  EXPECT_TRUE(outcomeOf(getRelayNames, u"Mux1\0"s, path).isFatal());

  EXPECT_EQ(closedRelays(u"Matrix1"), "kr0c1");
  EXPECT_EQ(closedRelays(u"Mux1"), "");
  EXPECT_EQ(get<tName>(getCurrentTopology, u"Mux1"), u"1-Wire 16x1 Mux");
  EXPECT_EQ(get<u32>(getSwitchChannelUsage, u"/Matrix1/c9"), 10440u);
}

TEST_F(Switching, NothingMovesAfterAFailure) {
  // A call that is handed a failed status does nothing and leaves the code as it is, which lets
  // callers check once after several calls.
  tStatus2 failed = statusWith(-1);
  connectSingle(u"/Mux1/ch0", u"com0", 1, failed);
  closeRelays(u"/Mux1/k1", 1, failed);
  EXPECT_THAT(failed, HasCode(-1));
  EXPECT_EQ(closedRelays(u"Mux1"), "");
}

TEST_F(Switching, AConnectionThatRunsOutOfMemoryIsMadeWhollyOrNotAtAll) {
  const tName from = u"/Matrix1/r0";
  const tName to = u"/Matrix1/c3";
  // Uses the device once before the sweep, so what first use sets up is not among the allocations
  // that fail.
  waitForSettling(u"Matrix1", status);
  for (tAllocationSweep sweep; sweep.next();) {
    const tStatus2 outcome = sweep.run([&] { return outcomeOf(connectSingle, from, to, 0); });
    EXPECT_THAT(outcome, IsOkOrOutOfMemory(sweep.hasFailed()));

    // Another thread would wait for ever for a lock that was left held.
    std::thread([&] {
      EXPECT_EQ(closedRelays(u"Matrix1"), outcome.isFatal() ? "" : "kr0c3");
      // Makes up for the failed connect with memory available again, which shows that the device
      // still works. The disconnect then leaves the relay open for the next round.
      if (outcome.isFatal()) connectSingle(from, to, 0, status);
      disconnectSingle(from, to, 0, status);
    }).join();
    EXPECT_OK(status);
  }
}

TEST_F(Switching, DisconnectingAllThatRunsOutOfMemoryLeavesTheRoutesOrNone) {
  waitForSettling(u"Matrix1", status);
  for (tAllocationSweep sweep; sweep.next();) {
    // Made anew each round, since the round before ended with everything disconnected.
    connectMultiple(u"/Matrix1/r0->c3, r1->c4", 0, status);
    const tStatus2 outcome = sweep.run([&] { return outcomeOf(disconnectAll, u"Matrix1", 0); });
    EXPECT_THAT(outcome, IsOkOrOutOfMemory(sweep.hasFailed()));

    // Another thread would wait for ever for a lock that was left held.
    std::thread([&] {
      // A failed call must leave both routes closed; one of the two left over would be a half-done
      // disconnect.
      EXPECT_EQ(closedRelays(u"Matrix1"), outcome.isFatal() ? "kr0c3, kr1c4" : "");
      disconnectAll(u"Matrix1", 0, status);
      EXPECT_EQ(closedRelays(u"Matrix1"), "");
    }).join();
    EXPECT_OK(status);
  }
}

// Each thread has a relay of its own, so the counts can be exact. Devices are shared by several
// threads, once under another spelling, and row r0 is used by two of them.
TEST_F(Switching, EightThreadsSwitchAtOnceOnSharedAndSeparateDevices) {
  constexpr u32 kRounds = 100;
  const struct {
    tName device, from, to, relay;
  } kWork[] = {
      {u"Matrix1", u"r0", u"c0", u"kr0c0"},         {u"Matrix1", u"r1", u"c1", u"kr1c1"},
      {u"MATRIX1", u"r0", u"c2", u"kr0c2"},         {u"Mux1", u"ch3", u"com0", u"k3"},
      {u"Chassis1Mod1", u"com0", u"no0", u"k0"},    {u"Chassis1Mod1", u"com7", u"no7", u"k7"},
      {u"Carrier1Dev1", u"c0", u"bus0", u"k1r0c0"}, {u"Carrier1Dev1", u"c50", u"bus1", u"k2r1c50"},
  };
  {
    std::vector<std::jthread> threads;
    for (const auto& work : kWork) {
      threads.emplace_back([&work] {
        const tName terminal = work.device + u"/" + work.from;
        // Each thread needs its own status, as the fixture's is not meant for several writers.
        tStatus2 own;
        for (u32 round = 0; round < kRounds; ++round) {
          u32 position = 0;
          connectSingle(terminal, work.to, 1, own);
          getSingleRelayPosition(work.device + u"/" + work.relay, position, own);
          disconnectMultiple(terminal + u"->" + work.to, 1, own);
          // A failed assertion returns from the lambda only, so it ends this thread's rounds and
          // not the test.
          ASSERT_OK(own);
          ASSERT_EQ(position, kRelayPositionClosed);
        }
      });
    }
  }
  for (const auto& work : kWork) {
    // The threads have been joined at the end of the block above. Exactly 100 closings each means
    // that none was lost or made twice.
    EXPECT_EQ(get<u32>(getSingleRelayCount, work.device + u"/" + work.relay), kRounds);
    EXPECT_EQ(closedRelays(work.device), "");
  }
}

}  // namespace
