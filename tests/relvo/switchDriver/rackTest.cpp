// What the clients and the initializer make of the example rack's store.

#include <cmath>

#include "platform/store/tHOLConfiguration.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/switchDriver/tBrannetDeviceDriverClient.h"
#include "relvo/switchDriver/tDriverClient.h"
#include "relvo/switchDriver/tDriverInitializer.h"
#include "support/allocations.h"
#include "support/tRack.h"
#include "tScript.h"

namespace nRELVO100 {
namespace {

using testing::ElementsAre;

// The relay state's class name with its length in front. In a request it stands right before the
// serialized switch state, so the expected bytes end with it and `sent` takes what follows.
const tBytes kRelayState = nstr("nRELVO100::tRegisterBasedRelayState");

// An error left in `status` fails the test at its end. A call that is meant to fail therefore goes
// through OUTCOME, whose lambda has a parameter of the same name that hides the fixture's.
struct tOnRack : testing::Test {
  explicit tOnRack(const char16_t* device = u"Mux1") : script(tRack::guidOf(device)) {}
  void TearDown() override { EXPECT_OK(status); }

  const tRack rack;
  tStatus2 status;
  tScript script;
  tSwitchState sent{kRegisterBasedRelayStateClass, status};
};

struct Initializer : tOnRack {
  // Plays the driver side on a script of its own, whose destructor fails the test if an expected
  // request was not sent. Request 1015 with the word 1 must therefore come for Mux1 and for no
  // other device.
  void expectSettingsOf(const char16_t* device, const tBytes& settings) {
    tScript own(tRack::guidOf(device));
    own.expect({1004, growable(settings + kRelayState), kNone, 0, &sent});
    if (tName(device) == u"Mux1") own.expect({1015, fixed(4, words({1}))});
    tDriverInitializer().initialize(own, status);
  }

  std::vector<u32> sentTimes() {
    const tTimingInfo& timing = sent.getTimingInfoRef(status);
    return {timing.getCloseSettlingTime(status), timing.getOpenSettlingTime(status),
            timing.getMaxBusReleaseTime(status)};
  }

  u32 sentUsage(const tName& channel) {
    return sent.getSwitchChannelsRef(status).getSwitchChannelDataRef(channel, status).usage;
  }
};

TEST_F(Initializer, SendsTheNineWordsInOrderAndThenTheAnalogBusSetting) {
  // The flags are replaced by numbers that differ from one another, so two words that changed
  // places would show: phantom gives the second word, 11, and the five entries of this edit give
  // the last five, 14 to 18.
  rack.edit(
      R"("hasFrontTriggerLines": true)",
      R"("hasFrontTriggerLines": 14, "hardFPGAReset": 15, "firstDriverWord": 16, "hasOverTempSensor": 17, "secondDriverWord": 18)");
  rack.edit(R"("name": "Mux1",)", R"("name": "Mux1", "phantom": 11,)");
  expectSettingsOf(u"Mux1", words({6421, 11, 0, 0, 14, 15, 16, 17, 18}) +
                                nstr("nRELVO100::nCA2CommandSeeds::t6421Command") + words({6421}));
  EXPECT_EQ(sent.getTopologyNameRef(status), u"1-Wire 16x1 Mux");
  EXPECT_THAT(sentTimes(), ElementsAre(4000, 4000, 20));
}

TEST_F(Initializer, TakesUsageAndTimesFromTheStore) {
  rack.edit(R"("reservedForRoutingChannels")", R"("sourceChannels": ["c0"], "reservedForRoutingChannels")");
  expectSettingsOf(u"Matrix1", words({6407, 0, 0, 0, 0, 0, 0, 1, 0}) +
                                   nstr("nRELVO100::nCA2CommandSeeds::t6407Command") + words({6407}));
  EXPECT_THAT(sentTimes(), ElementsAre(250, 100, 20));
  EXPECT_THAT((std::array{sentUsage(u"c0"), sentUsage(u"r1"), sentUsage(u"r2")}), ElementsAre(10439, 10440, 10441));
}

TEST_F(Initializer, AsksTheChassisOfAKESKModuleWhetherItIsSlow) {
  const tBytes rest = nstr("nRELVO100::tKESKA13448Command") + words({48});
  expectSettingsOf(u"Chassis1Mod1", words({3448, 0, 1, 2, 0, 0, 0, 0, 0}) + rest);
  // Only the third word depends on the chassis entry: 1 while the module has one, 0 once this edit
  // has taken it out. The comma goes with the entry to leave valid JSON.
  rack.edit(R"(, "chassis": {"subdeviceNumber": 1})", "");
  expectSettingsOf(u"Chassis1Mod1", words({3448, 0, 0, 2, 0, 0, 0, 0, 0}) + rest);
}

TEST_F(Initializer, SendsNothingOfADeviceThatIsDescribedWrongly) {
  rack.edit(R"("settlingTime": 0.004)", R"("settlingTime": -0.004)");
  // Neither script expects anything, so a request sent before the description is checked would
  // fail the test as well.
  EXPECT_THAT(OUTCOME(tDriverInitializer().initialize(script, status)), HasCode(-223100));
  tScript chassis(tRack::guidOf(u"Chassis1"));
  EXPECT_THAT(OUTCOME(tDriverInitializer().initialize(chassis, status)), HasCode(kStatusInvalidDeviceName));
}

struct MuxClient : tOnRack {
  MuxClient() {
    client.initialize(script, status);
    // Brings `revision` up to the store's present state, so that later calls tell only of changes
    // since the call before.
    storeHasChanged();
  }

  void expectReset(u32 answer, i32 failure = 0) {
    script.expect({1002, growable(words({6421}) + kRelayState), fixed(4, words({answer})), failure, &sent});
    if (failure == 0) script.expect({1015, fixed(4, words({1}))});
  }

  // The reply is a word 1, then the name with its length and two bytes a character. "1-Wire Dual
  // 8x1 Mux" has 19 characters and takes 4 + 4 + 38 = 46 of the 128 bytes.
  void expectTopologyQuestion(std::string_view answer) {
    script.expect({1021, kNone, fixed(128, words({1}) + wstr(answer))});
  }

  bool storeHasChanged() {
    return nQVSTOVAI100::getHOLConfigInstance({}, status)->isVRXConfigurationChanged(revision, status);
  }

  tDriverClient client;
  iImmediateModeClient& wrapper = *nQVVANT100::objectCast<iImmediateModeClient>(
      client.queryInterface(iImmediateModeClient::staticGetClass(), status));
  u32 revision = 0;
};

TEST_F(MuxClient, AResetThatChangesSomethingOrFailsSetsTheDirtyBit) {
  expectReset(0);
  client.deviceReset(status);
  EXPECT_EQ(sent.getTopologyNameRef(status), u"1-Wire 16x1 Mux");
  EXPECT_FALSE(storeHasChanged());

  expectReset(1);
  wrapper.deviceResetWithNewTopology(u"1-wire dual 8x1 mux", status);
  EXPECT_EQ(sent.getTopologyNameRef(status), u"1-Wire Dual 8x1 Mux");
  EXPECT_TRUE(storeHasChanged());

  // The answer word is 0 here, which by itself leaves the store unmarked, so the change seen below
  // comes from the failure. The check above has already used up the change before it.
  expectReset(0, kDriverFailure);
  EXPECT_THAT(OUTCOME(client.deviceReset(status)), HasCode(kDriverFailure));
  EXPECT_TRUE(storeHasChanged());
}

TEST_F(MuxClient, AResetNeedsAKnownTopologyThatFitsTheTerminalBlockAndALocalStore) {
  EXPECT_THAT(OUTCOME(client.deviceResetWithNewTopology(u"", status)), HasCode(-200198));

  rack.edit(R"("class": "TB-6421")", R"("class": "TB-6421D")");
  // The alias is resolved before the check: the error names the real topology, 1-Wire 16x1 Mux,
  // which does not go with the changed terminal block.
  const tStatus2 refused = OUTCOME(client.deviceResetWithNewTopology(u"CONFIGURED topology", status));
  EXPECT_THAT(refused, FailedAt(-200256, "tDriverClient", 316));
  EXPECT_THAT(refused, IsDescribedAs("device: " + script.getDeviceGUID().toString() +
                                     R"(, topology: "1-Wire 16x1 Mux", terminal block: "TB-6421D")"));

  script.host = "elsewhere";
  EXPECT_THAT(OUTCOME(client.deviceReset(status)), FailedAt(-223109, "tDriverClient", 237));
}

TEST_F(MuxClient, RatingsAreForChannelsOfTheCurrentTopology) {
  using tClient = iImmediateModeClient;
  const std::pair<void (tClient::*)(const tName&, f64&, tStatus2&), f64> kRatings[] = {
      {&tClient::getBandwidth, 10e6},
      {&tClient::getImpedance, 50},
      {&tClient::getMaxACCarryPower, 62.5},
      {&tClient::getMaxDCCarryPower, 60},
      {&tClient::getMaxACSwitchingPower, 37.5},
      {&tClient::getMaxDCSwitchingPower, 30},
      {&tClient::getMaxACCarryCurrent, 1.5},
      {&tClient::getMaxDCCarryCurrent, 2},
      {&tClient::getMaxACSwitchingCurrent, 0.5},
      {&tClient::getMaxDCSwitchingCurrent, 1},
      {&tClient::getMaxACVoltage, 125},
      {&tClient::getMaxDCVoltage, 150},
  };
  f64 value = 0;
  for (const auto& [getter, expected] : kRatings) {
    expectTopologyQuestion("1-Wire Dual 8x1 Mux");
    (wrapper.*getter)(u"COM1", value, status);
    EXPECT_EQ(value, expected);
  }
  expectTopologyQuestion("1-Wire 16x1 Mux");
  EXPECT_THAT(OUTCOME(wrapper.getBandwidth(u"com1", value, status)), FailedAt(-200181, "tDriverClient", 1152));
  // `value` still held 150 from the last getter of the table, so the 0 shows that a failed call
  // overwrites it.
  EXPECT_EQ(value, 0);
}

TEST_F(MuxClient, TopologyFigures) {
  // Rows, columns and wire mode ask the driver. The bank count gets its topology as an argument
  // and the relay count asks nothing, so three answers serve the five calls.
  for (int i = 0; i < 3; ++i) expectTopologyQuestion("1-Wire Dual 8x1 Mux");
  EXPECT_EQ(wrapper.getNumberOfRows(status), 1u);
  EXPECT_EQ(wrapper.getNumberOfColumns(status), 8u);
  EXPECT_EQ(wrapper.getWireMode(u"ch0", status), 1u);
  EXPECT_EQ(wrapper.getNumberOfBanks(u"1-Wire Dual 8x1 Mux", status), 2u);
  EXPECT_EQ(wrapper.getNumberOfRelays(status), 17u);

  std::vector<tNames> lists;
  wrapper.getMuxListForSFP(kConfiguredTopology, lists, status);
  EXPECT_THAT(lists, ElementsAre(testing::SizeIs(17)));
  EXPECT_THAT(OUTCOME(wrapper.getAnalogBusList(u"other", lists, status)), HasCode(-200198));
  tNames connections{u"old"};
  wrapper.getInitiallyConnectedChannelState(kConfiguredTopology, connections, status);
  EXPECT_TRUE(connections.empty());
}

TEST_F(MuxClient, TheDriverIsNotAskedForTheTopologyOfASwitchThatTheStoreLacks) {
  tScript chassis(tRack::guidOf(u"Chassis1"));
  tDriverClient own;
  own.initialize(chassis, status);
  EXPECT_THAT(OUTCOME(own.getWireMode(u"ch0", status)), HasCode(-200069));
  EXPECT_THAT(OUTCOME(own.getNumberOfRows(status)), HasCode(-200069));
}

TEST_F(MuxClient, ALackOfMemoryIsNotBlamedOnTheStore) {
  for (tAllocationSweep sweep; sweep.next();) {
    tStatus2 outcome;
    const u32 relays = sweep.run([&] { return client.getNumberOfRelays(outcome); });
    ASSERT_EQ(outcome.getCode(), relays == 17 ? 0 : -50352);
  }

  nQVSTOVAI100::closeStore();  // Opening it again is then the first thing to need memory.
  tStatus2 outcome;
  const tAllocationWatch watch(1);
  client.getNumberOfRelays(outcome);
  EXPECT_EQ(outcome.getCode(), -50352);
}

TEST_F(MuxClient, SettlingTimeIsBroughtIntoTheStoresRange) {
  // 0.0041002 s are 4100.2 microseconds and 4101 are sent, so a fraction is rounded up and the
  // switch does not get less time than was asked for.
  script.expect({1012, fixed(4, words({4101}))});
  wrapper.setSettlingTime(0.0041002, status);
  // The range is 0.004 to 10 s. NaN compares false with both limits, so a check that looks only
  // for too small or too large would let it pass.
  for (const f64 seconds : {0.0039, 10.1, std::nan("")}) {
    EXPECT_THAT(OUTCOME(wrapper.setSettlingTime(seconds, status)), HasCode(kStatusValueOutOfRange));
  }
  // With the upper limit raised to 1e9 the range no longer stops 4295 s. That is 4,295,000,000
  // microseconds, more than the 4,294,967,295 that a 32-bit word holds, and has to fail on its
  // own.
  rack.edit(R"(0.004, "settlingTimeMaximum": 10)", R"(0.004, "settlingTimeMaximum": 1e9)");
  EXPECT_THAT(OUTCOME(wrapper.setSettlingTime(4295, status)), HasCode(-223100));

  tScript kesk(tRack::guidOf(u"Chassis1Mod1"));
  tDriverClient discrete;
  discrete.initialize(kesk, status);
  kesk.expect({1012, fixed(4, words({30000}))});
  discrete.setSettlingTime(0.016, status);
}

TEST_F(MuxClient, AResetThatRunsOutOfMemorySendsNothingHalfMade) {
  // Answers without a list of expected requests, since it is not known in advance which rounds of
  // the sweep get as far as sending. The size of the last state sent stays in `stateSize`, also
  // over rounds that send nothing.
  struct tCountingScript : tScript {
    using tScript::tScript;
    void control(u32 code, nQVBROD100::iControlParameterBlock* request, nQVBROD100::iControlParameterBlock* reply,
                 tStatus2& outcome) override {
      if (code != 1002) return;
      stateSize = request->getBufferSize();
      reply->writeU32(0, outcome);
    }
    u32 stateSize = 0;
  } counting(script.getDeviceGUID());
  tDriverClient own;
  own.initialize(counting, status);
  own.deviceResetWithNewTopology(kConfiguredTopology, status);
  // Measured without failing allocations. In the sweep the size must stay the same whether a round
  // sends nothing or a whole state; a state cut short would change it.
  const u32 wholeSize = counting.stateSize;

  const tName topology = kConfiguredTopology;
  for (tAllocationSweep sweep; sweep.next();) {
    tStatus2 outcome;
    sweep.run([&] { own.deviceResetWithNewTopology(topology, outcome); });
    ASSERT_EQ(counting.stateSize, wholeSize);
    ASSERT_TRUE(sweep.hasFailed() || outcome.isNotFatal());
  }
}

struct CardsOnRack : tOnRack {
  CardsOnRack() : tOnRack(u"Carrier1Dev1") {}
};

TEST_F(CardsOnRack, TheStoreNamesTheTopologyAndTheDriverTheShortestSettlingTime) {
  tBrannetDeviceDriverClient client;
  script.expect({1037, kNone, fixed(8, words({29968, 2}))});
  client.initialize(script, status);

  // The client asks for these times again before the reset and before each settling time, so the
  // exchange is queued three times.
  const tExchange times{1038, kNone, fixed(8, words({500, 300}))};
  tSwitchState cards(kBrannetRelayStateClass, status);
  script.expect(times);
  script.expect({1002, growable(words({0}) + nstr("nRELVO100::tBrannetRelayState")), fixed(4, words({0})), 0, &cards});
  client.deviceResetWithNewTopology(kConfiguredTopology, status);

  script.expect(times);
  // 500 microseconds is the larger of the two times and just allowed. The 400 below lies between
  // the two and is refused, so the larger one is the limit, and no request 1012 follows.
  script.expect({1012, fixed(4, words({500}))});
  client.setSettlingTime(0.0005, status);
  script.expect(times);
  EXPECT_THAT(OUTCOME(client.setSettlingTime(0.0004, status)), HasCode(kStatusValueOutOfRange));
}

}  // namespace
}  // namespace nRELVO100
