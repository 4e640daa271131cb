// The clients and the initializer of devices made of cards. The 7316 card has 4 rows, 43 columns and 176 relays.

#include <cmath>

#include "relvo/switchDriver/tBrannetDeviceDriverClient.h"
#include "relvo/switchDriver/tBrannetDeviceDriverInitializer.h"
#include "relvo/switchDriver/tDriverlessBrannetImmediateModeClient.h"
#include "support/allocations.h"
#include "support/brannetStates.h"
#include "tScript.h"

namespace nRELVO100 {
namespace {

using testing::ElementsAre;
using namespace nQVTQXA100;

// Plays scripted request and reply exchanges to the Brannet client and its initializer, and runs
// the driverless client against a model that depends on topology files. A test queues its
// exchanges before the call that consumes them, and where a whole switch state is sent, the script
// leaves it in sent for inspection. The fixtures share one status that TearDown requires to be OK,
// so an expected error is taken out through OUTCOME, while a stray one fails the test at its end.
constexpr u32 k7316 = 29968;
constexpr char16_t kTwoCards[] = u"7316(2)/1-Wire 4x86 Matrix";

struct tWithTopologies : testing::Test {
  void TearDown() override { EXPECT_OK(status); }

  // Base members are built before those of a derived fixture, so the variable already names the
  // rack directory when DriverlessClient constructs its client.
  const tScopedVariable directory{tTopology::kDirectoryVariable, RELVOU_BUILD_DIR "/rack"};
  tStatus2 status;
};

struct BrannetClient : tWithTopologies {
  void SetUp() override {
    script.expect(identity);
    client.initialize(script, status);
  }

  // The reply is two 32-bit words, the product ID and the number of cards. Two cards double the
  // columns from 43 to 86 and the relays from 176 to 352, while the rows stay at 4.
  const tExchange identity{1037, kNone, fixed(8, words({k7316, 2}))};
  const tBytes module = words({0}) + nstr("nRELVO100::tBrannetRelayState");
  // Declared ahead of the client, which goes on using the script after initialize, so that the
  // script is destroyed later than the client.
  tScript script;
  tBrannetDeviceDriverClient client;
  tSwitchState sent{kBrannetRelayStateClass, status};
};

TEST_F(BrannetClient, InitializerSendsTheCardsSettingsAndTopology) {
  const tBytes settings = words({k7316, 0, 0, 0, 0, 0, 0, 0, 0}) + nstr("nRELVO100::tBrannetDeviceCommand");
  // SetUp has used up the first identity exchange and the initializer asks for the identity
  // itself, so it is queued again.
  script.expect(identity);
  script.expect({1004, growable(settings + module), kNone, 0, &sent});
  tBrannetDeviceDriverInitializer().initialize(script, status);
  EXPECT_EQ(sent.getTopologyNameRef(status), kTwoCards);
  EXPECT_EQ(sent.getRelayNamesAndIDRef(status).getMapRef(status).size(), 352u);

  // No 1004 exchange is queued here, so a count of seven cards has to be refused before any
  // settings are sent.
  script.expect({1037, kNone, fixed(8, words({k7316, 7}))});
  EXPECT_THAT(OUTCOME(tBrannetDeviceDriverInitializer().initialize(script, status)), HasCode(-223100));
}

TEST_F(BrannetClient, ResetKeepsTheDriversSettlingTimesAndKnowsOneTopology) {
  // The reset reads the close and open settling times first, because the state it then sends with
  // 1002 must carry the driver's 700 and 200.
  script.expect({1038, kNone, fixed(8, words({700, 200}))});
  script.expect({1002, growable(module), fixed(4, words({1})), 0, &sent});
  client.deviceReset(status);
  EXPECT_EQ(sent.getTopologyNameRef(status), kTwoCards);
  EXPECT_EQ(sent.getTimingInfoRef(status).getCloseSettlingTime(status), 700u);
  EXPECT_EQ(sent.getTimingInfoRef(status).getOpenSettlingTime(status), 200u);

  // This name describes a 4x43 matrix, not the 4x86 one of the two cards, and is refused without
  // an exchange.
  EXPECT_THAT(OUTCOME(client.deviceResetWithNewTopology(u"7316/1-Wire 4x43 Matrix", status)),
              FailedAt(-200198, "tBrannetDeviceDriverClient", 187));
}

TEST_F(BrannetClient, OwnCodes) {
  u32 values[3] = {};
  script.expect({1038, kNone, fixed(8, words({700, 200}))});
  client.getSettlingTimes(values[0], values[1], status);
  script.expect({1039, kNone, fixed(4, words({3}))});
  client.getBrannetDeviceValue(values[2], status);
  EXPECT_THAT(values, ElementsAre(700, 200, 3));

  script.expect({1040, growable(wstr("bus0") + words({1}))});
  client.setAnlgBusSharingEnable(u"bus0", 1, status);
  script.expect({1041, growable(wstr("bus0")), fixed(4, words({1}))});
  EXPECT_EQ(client.getAnlgBusSharingEnable(u"bus0", status), 1u);
  script.expect({1000});
  client.selfCalibrate(status);
}

TEST_F(BrannetClient, FiguresComeFromTheCardRecord) {
  f64 volts = 0;
  // Nothing is queued after SetUp, so these answers have to come from the card's figures and the
  // card count alone.
  client.getMaxDCVoltage(u"c0", volts, status);
  EXPECT_EQ(volts, 150);
  EXPECT_EQ(client.getNumberOfRows(status), 4u);
  EXPECT_EQ(client.getNumberOfColumns(status), 86u);
  EXPECT_EQ(client.getNumberOfRelays(status), 352u);
  EXPECT_EQ(client.getNumberOfCards(status), 2u);

  // The call sets an error and still returns -1.0; with the EXPECT_EQ inside OUTCOME, one call
  // checks both.
  const tStatus2 refused = OUTCOME(EXPECT_EQ(client.getOnBoardTemperatureInDegreesCelsius(status), -1.0));
  EXPECT_THAT(refused, FailedAt(-200193, "tBrannetDeviceDriverClient", 547));
  EXPECT_THAT(refused, IsDescribedAs("device: " + script.getDeviceGUID().toString()));
}

TEST_F(BrannetClient, AnalogBusTextsAreFetchedUntilThatSucceedsOnce) {
  const std::unique_ptr<tSwitchState> state = readBrannetState(k7316, 1, status);
  tSwitchChannels& all = state->getSwitchChannelsRef(status);
  all.getSwitchChannelDataRef(u"c0", status).shareable = 1;  // but on no line
  for (const char16_t* const row : {u"card1r0", u"card1r1", u"card1r3"})
    all.getSwitchChannelDataRef(row, status).reservedForRouting = 0;

  tName channels;
  tName lines;
  // A failed fetch must not be remembered as an answer: the next call has to send 1003 again.
  script.expect({1003, kNone, fixed(8), kDriverFailure});
  EXPECT_THAT(OUTCOME(client.getMarkedChannelNames(channels, status)), HasCode(kDriverFailure));

  // The leading 0 means that the state did not fit, and 800,000 is the size it needs. The client
  // adds a quarter and asks again with 1,000,000 bytes.
  script.expect({1003, kNone, fixed(8, words({0, 800'000}))});
  script.expect({1003, kNone, fixed(1'000'000, words({1}) + bytesOf(*state))});
  client.getAnalogBusLineChannels(channels, lines, status);
  EXPECT_EQ(channels, u"bus0,bus1,bus2,bus3");
  EXPECT_EQ(lines, u"0,1,2,3");
  // No exchange is left for this call, so it must reuse the state fetched by
  // getAnalogBusLineChannels.
  client.getMarkedChannelNames(channels, status);
  EXPECT_EQ(channels, u"card1r2");
}

TEST_F(BrannetClient, HandsOutDriverlessClientsWhereverMemoryRunsOut) {
  // Each pass uses its own status, because a pass that runs out of memory ends with a fatal one
  // and would spoil the fixture's. The result must be null exactly when that status is fatal.
  for (tAllocationSweep sweep({101}); sweep.next();) {
    tStatus2 own;
    const auto driverless = sweep.run([&] {
      return nQVVANT100::adoptAs<iImmediateModeClient>(
          client.queryInterface(iDriverlessImmediateModeClient::staticGetClass(), own), own);
    });
    ASSERT_EQ(driverless == nullptr, own.isFatal());
    if (sweep.hasFailed()) continue;
    ASSERT_OK(own);
    EXPECT_EQ(driverless->getNumberOfColumns(status), 86u);
  }
}

struct DriverlessClient : tWithTopologies {
  tPathCapability findPath(const tName& a, const tName& b) {
    // The request is overwritten by the call: findPathOnly puts the route it found into the same
    // list, where the test reads routeTerminals.
    found = {{tAction::kConnectPath, a, b}};
    tPathCapability capability{};
    client.findPathOnly(found, capability, status);
    return capability;
  }

  // Six cards of 43 columns give c0 to c257, so c256 and c257 are the last two columns of the
  // sixth card.
  tDriverlessBrannetImmediateModeClient client{k7316, 6, status};
  tTerminalActions found;
};

TEST_F(DriverlessClient, RoutesFromTheFirstCardToTheSixth) {
  const auto reserveRow2 = [&] {
    for (const char16_t* const channel : {u"card1r2", u"bus2", u"card6r2"})
      client.setUsageToReservedForRouting(channel, status);
  };
  // Without channels reserved for routing, nothing may link the two cards, so the path is
  // unsupported rather than busy.
  EXPECT_EQ(findPath(u"c0", u"c257"), kPathUnsupported);
  reserveRow2();
  EXPECT_EQ(findPath(u"c0", u"c257"), kPathAvailable);
  EXPECT_THAT(found.at(0).routeTerminals, ElementsAre(u"c0", u"card1r2", u"bus2", u"card6r2", u"c257"));

  tTerminalActions connection{{tAction::kConnectPath, u"c0", u"c257"}};
  client.immediateTerminalOperations(connection, status);
  EXPECT_EQ(findPath(u"c0", u"c257"), kPathAlreadyExists);
  // This path would need the same three reserved channels that the connection from c0 to c257
  // occupies.
  EXPECT_EQ(findPath(u"c1", u"c256"), kPathResourceInUse);
  EXPECT_THAT(OUTCOME(client.setUsageToLoad(u"bus2", status)), HasCode(kStatusChannelInUse));

  client.disconnectAll(status);
  // Disconnecting also takes back the reservations, so row 2 has to be reserved again before
  // another path can be found.
  EXPECT_EQ(client.getUsage(u"bus2", status), kChannelLoad);
  reserveRow2();
  EXPECT_EQ(findPath(u"c1", u"c256"), kPathAvailable);
}

TEST_F(DriverlessClient, SettingsLiveInTheModelUntilAReset) {
  const auto settlingTime = [&] {
    f64 seconds = 0;
    client.getSettlingTime(seconds, status);
    return seconds;
  };
  client.setSettlingTime(0.0015, status);
  // The last value is 2^32 microseconds, one more than 32 bits can hold. The refused values must
  // leave the 0.0015 set above in place.
  for (const f64 seconds : {-1e-9, std::nan(""), 4294.967296}) {
    EXPECT_THAT(OUTCOME(client.setSettlingTime(seconds, status)), HasCode(-223100));
  }
  client.setPowerBudgetOverride(40, status);
  client.setAnlgBusSharingEnable(u"bus1", 1, status);
  EXPECT_EQ(settlingTime(), 0.0015);
  EXPECT_EQ(client.getPowerBudgetOverride(status), 40);
  EXPECT_EQ(client.getAnlgBusSharingEnable(u"bus1", status), 1u);
  EXPECT_THAT(OUTCOME(client.setUsageToSource(u"nowhere", status)), HasCode(kStatusUnknownChannelName));

  // The topology name is ignored here, unlike in the Brannet driver client, which refuses a name
  // that is not its own.
  client.deviceResetWithNewTopology(u"not used", status);
  EXPECT_EQ(settlingTime(), 0.0005);
  EXPECT_EQ(client.getAnlgBusSharingEnable(u"bus1", status), 0u);

  tName names;
  tName lines;
  client.getSwitchChannelNames(names, status);
  EXPECT_TRUE(names.str().starts_with(u"bus0, bus1, bus2, bus3, c0, c1, c2, "));
  client.getAnalogBusLineChannels(names, lines, status);
  EXPECT_EQ(lines, u"0,1,2,3");
}

TEST_F(DriverlessClient, RefusesHardwareAndNeedsAModel) {
  tRelayStateActions relays(1);
  client.setSimulation(1, status);
  EXPECT_THAT(OUTCOME(client.setSimulation(0, status)), FailedAt(-200193, "tDriverlessImmediateModeClient", 348));
  EXPECT_THAT(OUTCOME(client.getRelayStates(relays, status)), FailedAt(-200193, "tDriverlessImmediateModeClient", 94));
  EXPECT_EQ(relays.size(), 1u);

  // Hiding the directory makes disconnectAll fail, and that failure leaves the client without a
  // model, just like the default-constructed one below.
  const tScopedVariable noFiles(tTopology::kDirectoryVariable, nullptr);
  EXPECT_THAT(OUTCOME(client.disconnectAll(status)), HasCode(kStatusNoTopologyDirectory));
  tDriverlessBrannetImmediateModeClient empty;
  for (iImmediateModeClient* const modelless : {&client, &empty}) {
    EXPECT_THAT(OUTCOME(EXPECT_EQ(modelless->getNumberOfRelays(status), UINT32_MAX)),
                FailedAt(-223100, "BrannetImmediateModeClient", 521));
    EXPECT_THAT(OUTCOME(EXPECT_EQ(modelless->getNumberOfColumns(status), 0u)), HasCode(-223100));
  }
  // This getter returns UINT32_MAX without an error; status is passed without OUTCOME, so TearDown
  // would notice one.
  EXPECT_EQ(empty.getNumberOfCards(status), UINT32_MAX);
}

}  // namespace
}  // namespace nRELVO100
