#include "qvbrannet/driver/carrierCodes.h"
#include "support/allocations.h"
#include "tDevice.h"

namespace {

using namespace nQVTQXA100;
using nSimulator::kLoggedWords;
using testing::ElementsAre;
using testing::IsEmpty;

using SimulatedSwitch = tRackTest;

TEST_F(SimulatedSwitch, IsResetConnectedQueriedAndDisconnected) {
  const struct {
    tName device, topology;
    std::string pair, route, relays;
    tCommandWords connecting, disconnecting;
  } cases[] = {
      // k9 is relay 1 of bank 1 and k16 relay 0 of bank 2. They latch, so a pulse opens them.
      {u"Mux1",
       u"1-Wire 16x1 Mux",
       "ch9-com0",
       "ch9-com0",
       "k9 k16",
       {0x0001FFF7, 0x0002FFFD},
       {0x0001FFFB, 0x0002FFFE}},
      // Relay 21 is relay 5 of bank 2. It opens when its coil is released.
      {u"Matrix1", u"1-Wire 4x16 Matrix", "r1-c5", "r1-c5", "kr1c5", {0x0002F7FF}, {0x0002F3FF}},
      // A row has 44 relays, so these are 44 + 1 and 44 + 43 of card 2: relay 1 of bank 11 and relay 3 of bank 21.
      {u"Carrier1Dev1",
       u"7316(2)/1-Wire 4x86 Matrix",
       "c44-bus1",
       "c44-card2r1-bus1",
       "k2r1c44 k2r1bus",
       {0x10020BF7, 0x1002157F, 0x20000000},
       {0x10020BF3, 0x1002153F, 0x20000000}},
      {u"Chassis1Mod1", u"8-SPST", "com2-no2", "com2-no2", "k2", {0xFFFFFB04}, {0xFFFFFF00}},
  };
  for (const auto& [name, topology, pair, route, relays, connecting, disconnecting] : cases) {
    SCOPED_TRACE(toUTF8(name));
    const tDevice device(name);
    ASSERT_OK(device.route(pair));
    device.owner->deviceReset(status);
    EXPECT_THAT(device.closed(), IsEmpty());
    tName current;
    device->getCurrentTopology(current, status);
    EXPECT_EQ(current, topology);

    const auto capabilityOf = [&](const std::string& text) {
      tTerminalActions question = terminalActionsOf(text);
      tPathCapability capability{};
      device->findPathOnly(question, capability, status);
      EXPECT_EQ(question.at(0).routeTerminals.size(),
                split(text, '-').size() + device->getSupportsMulticardDevices(status));
      return capability;
    };
    device.words();
    EXPECT_EQ(capabilityOf(pair), kPathAvailable);

    EXPECT_OK(device.route(pair));
    EXPECT_EQ(device.words(), connecting);
    EXPECT_EQ(device.closed(), setOf(relays));
    EXPECT_THAT(device.view().routes, ElementsAre(route));
    EXPECT_EQ(capabilityOf(pair), kPathAlreadyExists);
    EXPECT_EQ(device.countOf(fromUTF8(split(relays)[0])), 2u);

    EXPECT_OK(device.route("~" + pair));
    EXPECT_EQ(device.words(), disconnecting);
    EXPECT_THAT(device.closed(), IsEmpty());
    EXPECT_THAT(device.view().routes, IsEmpty());
    device->waitForSettling(status);
    EXPECT_EQ(device->checkIfSettled(status), 1u);
    ASSERT_OK(status);
  }
}

TEST_F(SimulatedSwitch, RoutesAcrossCardsOnceTheBusServesForRouting) {
  const tDevice device(u"Carrier1Dev1");
  EXPECT_THAT(device.route("c0-c85"), HasCode(kStatusNoRouteAvailable));
  device->setUsageToReservedForRouting(u"bus2", status);
  EXPECT_OK(device.route("c0-c85"));
  EXPECT_EQ(device.closed(), setOf("k1r2c0 k1r2bus k2r2bus k2r2c85"));
}

TEST_F(SimulatedSwitch, AResetChangesTheTopologyAndKeepsTheCounts) {
  const tDevice mux(u"Mux1");
  mux->setRelayCount(u"k9", 41, status);
  mux->setUsageToSource(u"ch1", status);
  EXPECT_OK(mux.route("ch9-com0"));
  mux->deviceResetWithNewTopology(u"1-Wire Dual 8x1 Mux", status);
  EXPECT_THAT(mux.closed(), IsEmpty());
  EXPECT_EQ(mux->getUsage(u"ch1", status), kChannelLoad);
  EXPECT_OK(mux.route("ch9-com1 ch0-com0"));
  EXPECT_EQ(mux.closed(), setOf("k0 k9"));
  u32 count = 0;
  mux->getRelayClosedCount(u"K9", count, status);
  EXPECT_EQ(count, 43u);
}

TEST_F(SimulatedSwitch, ARelayThatTurnsAroundInOneRequestMakesBothMoves) {
  addCard("7339", "2-Wire 4x71", '3');
  const std::pair<tName, std::string> cases[] = {
      {u"Mux1", "k3"}, {u"Matrix1", "kr0c3"}, {u"Carrier1Dev1", "k1r0c3"}, {u"Carrier1Dev3", "k1r0c3"}};
  for (const auto& [name, relay] : cases) {
    SCOPED_TRACE(toUTF8(name));
    const tDevice device(name);
    EXPECT_OK(device.move("+" + relay + " -" + relay));
    EXPECT_THAT(device.closed(), IsEmpty());
    EXPECT_OK(device.move("+" + relay + " -" + relay + " +" + relay));
    EXPECT_OK(device.move("-" + relay + " +" + relay));
    EXPECT_THAT(device.closed(), ElementsAre(relay));
    EXPECT_EQ(device.countOf(fromUTF8(relay)), 4u);
  }
}

// The encoder of the wrong model pulses coils that these relays do not have.
TEST_F(SimulatedSwitch, AWrongWordShowsAsAWrongRelay) {
  rack.edit("nCA2CommandSeeds::t6407Command", "tXX63Command");
  const tDevice matrix(u"Matrix1");
  EXPECT_OK(matrix.route("r0-c0"));
  EXPECT_OK(matrix.route("~r0-c0"));
  tRelayStateActions relays{tRelayStateAction(u"kr0c0")};
  matrix->getRelayStates(relays, status);
  EXPECT_EQ(relays.at(0).relayPosition, kRelayPositionClosed);
  EXPECT_THAT(matrix.send(kControlSelfTest), HasCode(kStatusSelfTestFailed));
}

// These encoders cannot bring relays whose positions are not known to the model, and no relay moves but by a word.
TEST_F(SimulatedSwitch, AResetThatTheEncoderRefusesFailsAndMovesNoRelay) {
  rack.edit("nCA2CommandSeeds::t6407Command", "tCA26473Command");
  const tGUID matrix = tRack::guidOf(u"Matrix1");
  for (const u32 code : {kControlReset, kControlDisconnectAll}) {
    tStatus2 outcome;
    const auto client =
        nQVVANT100::adoptAs<nQVBROD120::iDriverClient>(tDriverBroker::createDriverClient(matrix, "", outcome), outcome);
    tDriverBroker::controlDriver(matrix, "", code, nullptr, nullptr, outcome);
    EXPECT_THAT(outcome, HasCode(-223124));
    tStatus2 reading;
    EXPECT_THAT(nSimulator::takeExecutedWords(matrix, reading), IsEmpty());
  }
}

TEST_F(SimulatedSwitch, ARefusedRequestNamesTheDeviceAndChangesNothing) {
  const tDevice matrix(u"Matrix1");
  matrix->setUsageToSource(u"c0", status);
  matrix->setPowerBudgetOverride(4, status);
  ASSERT_OK(matrix.route("c0-r2-c1 r0-c1"));
  const auto before = matrix.view();
  matrix.words();

  const auto delay = [&] {
    tRelayActions actions{{tAction::kCloseRelay, u"kr1c1"}, tRelayAction(tAction(tAction::kDelay, 0, 100))};
    tStatus2 outcome;
    matrix->immediateRelayOperations(actions, outcome);
    return outcome;
  };
  const std::pair<tStatus2, i32> outcomes[] = {
      {matrix.route("~c1-c0 r1-c4 r1-c99"), kStatusUnknownChannelName},
      {matrix.route("~c0-c1 c2-c3 c4-c5"), kStatusDriveLimitExceeded},
      {matrix.move("-kr0c1 +kr1c1 +k99"), kStatusUnknownRelayName},
      {matrix.move("+kr1c1 +kr1c2"), kStatusDriveLimitExceeded},
      {delay(), kStatusNotSupported},
      {matrix.send(kControlTerminalOperations), kStatusBlockExhausted},
      {matrix.send(kControlSetPowerBudgetOverride), kStatusBlockExhausted},
      {matrix.send(kControlResetWithState), kStatusBlockExhausted},
      {matrix.send(kControlGetBrannetIdentity), kStatusNotSupported},
  };
  for (const auto& [outcome, code] : outcomes) {
    EXPECT_THAT(outcome, HasCode(code));
    if (code == kStatusBlockExhausted) continue;
    EXPECT_THAT(outcome.toText(), testing::HasSubstr(matrix.guid.toString()));
  }
  EXPECT_EQ(matrix.view(), before);
  EXPECT_THAT(matrix.words(), IsEmpty());
  EXPECT_EQ(matrix->getPowerBudgetOverride(status), 4);
}

TEST_F(SimulatedSwitch, ACardPowersAHundredCoils) {
  const tDevice device(u"Carrier1Dev1");
  std::string closes = "+k2r0c43";
  for (int i = 0; i < 98; ++i) closes += " +k1r" + std::to_string(i / 43) + "c" + std::to_string(i % 43);
  ASSERT_OK(device.move(closes));
  ASSERT_OK(device.route("c0-card1r3-c1"));
  const auto before = device.view();

  EXPECT_THAT(device.route("c43-card2r3-c44 c20-card1r2-bus2"), HasCode(kStatusDriveLimitExceeded));
  EXPECT_EQ(device.view(), before);

  tStatus2 numeric;
  device->setPowerBudgetOverride(200, numeric);
  EXPECT_THAT(numeric, HasCode(kStatusValueOutOfRange));
  device->setPowerBudgetOverride(tSwitchState::kNoDriveLimit, status);
  EXPECT_OK(device.route("c43-card2r3-c44 c20-card1r2-bus2"));
}

TEST_F(SimulatedSwitch, TheDevicesOfACarrierShareOneAnalogBus) {
  addCard("7316", "1-Wire 4x43", '3');
  addCard("7319", "2-Wire 4x21", '4');
  const tDevice first(u"Carrier1Dev1"), second(u"Carrier1Dev3"), twoWire(u"Carrier1Dev4");
  const auto isFreeForSecond = [&] { return second.route("c0-bus0 ~c0-bus0").isNotFatal(); };

  // The line is held until the last route over it goes.
  ASSERT_OK(first.route("c0-bus0 c43-bus0"));
  EXPECT_THAT(second.route("c0-bus0"), HasCode(kStatusAnalogBusLineReserved));
  EXPECT_OK(first.route("~c0-bus0"));
  EXPECT_THAT(first.route("~c43-bus0 c0-c99"), HasCode(kStatusUnknownChannelName));
  EXPECT_FALSE(isFreeForSecond());
  EXPECT_OK(first.route("~c43-bus0"));
  EXPECT_THAT(first.route("c0-bus0 c0-c99"), HasCode(kStatusUnknownChannelName));
  EXPECT_TRUE(isFreeForSecond());

  const std::function<void()> endings[] = {[&] { first->disconnectAll(status); },
                                           [&] { first.owner->deviceReset(status); },
                                           [&] { tDriverBroker::stopDriver(first.guid, status); }};
  for (const auto& end : endings) {
    EXPECT_OK(first.route("c0-bus0"));
    end();
    EXPECT_TRUE(isFreeForSecond());
  }

  // Both must share, and with as many wires.
  first->setAnlgBusSharingEnable(u"bus0", 1, status);
  EXPECT_EQ(first->getAnlgBusSharingEnable(u"bus0", status), 1u);
  EXPECT_OK(first.route("c0-bus0"));
  EXPECT_FALSE(isFreeForSecond());
  second->setAnlgBusSharingEnable(u"bus0", 1, status);
  EXPECT_TRUE(isFreeForSecond());
  twoWire->setAnlgBusSharingEnable(u"bus0", 1, status);
  EXPECT_THAT(twoWire.route("c0-bus0"), HasCode(kStatusAnalogBusSharingConflict));
}

TEST_F(SimulatedSwitch, ADeviceThatLeavesItsCarrierGivesUpItsLinesAndSwitchesNoMore) {
  addCard("7316", "1-Wire 4x43", '3');
  const tDevice leaving(u"Carrier1Dev1"), staying(u"Carrier1Dev3");
  EXPECT_OK(leaving.route("c0-bus0"));

  nQVBROD100::tGrowableControlParameterBlock slot;
  slot.writeU32(1, status);
  tDriverBroker::controlDriver(tRack::guidOf(u"Carrier1"), "", nQVBRANNET100::kCarrierRemoveDevice, &slot, nullptr,
                               status);
  EXPECT_THAT(leaving.route("c1-c2"), HasCode(kStatusCardMissing));
  EXPECT_OK(staying.route("c0-bus0"));
}

TEST_F(SimulatedSwitch, DisconnectingAllGoesBackToTheTopologysStartAndKeepsTheSettings) {
  rack.write("TopFiles/6421/1W16x1Mux.top", R"(
[ChannelList]
Names = com,nc,no,a,b
[ConnectionList]
com->nc = ""
com->no = k0
a->b = ""
[AntiConnectionList]
com->nc = k1
[LazyCloseConectionList]
a->b = k2
[InitialState]
Close = k5
[InitiallyConnectedChannelState]
com->nc = 1
)");
  const tDevice mux(u"Mux1");
  const auto countConnections = [&](i32 lazy) {
    u32 matches = 0;
    tConnectionLists connections;
    mux->getCurrentOrLazyConnections(kConfiguredTopology, lazy, matches, connections, status);
    return connections.size();
  };
  mux->setUsageToSource(u"no", status);
  EXPECT_EQ(countConnections(1), 1u);
  EXPECT_OK(mux.route("~com-nc com-no a-b ~a-b"));
  EXPECT_EQ(mux.closed(), setOf("k0 k1 k2 k5"));
  EXPECT_EQ(countConnections(0), 1u);
  EXPECT_EQ(countConnections(1), 2u);

  mux->disconnectAll(status);
  EXPECT_EQ(mux.closed(), setOf("k5"));
  EXPECT_EQ(mux.countOf(u"k5"), 1u);
  EXPECT_THAT(mux.view().routes, ElementsAre("com-nc"));
  EXPECT_EQ(mux->getUsage(u"no", status), kChannelSource);
}

TEST_F(SimulatedSwitch, AnswersForItsSettings) {
  const tDevice mux(u"Mux1"), matrix(u"Matrix1"), cards(u"Carrier1Dev1"), module(u"Chassis1Mod1");

  f64 seconds = 0;
  mux->setSettlingTime(0.005, status);
  mux->getSettlingTime(seconds, status);
  EXPECT_EQ(seconds, 0.005);
  mux->setPwrDownLatchRelaysAfterSettling(1, status);
  EXPECT_EQ(mux->getPwrDownLatchRelaysAfterSettling(status), 1u);
  mux.words();
  mux->waitForSettling(status);
  EXPECT_THAT(mux.words(), ElementsAre(0x2F000000 + 1416, 0x3F000000, 0x2F000000 + 1416));  // 5000 - 4000 + 416

  // The cards' own times stay the lower limit.
  u32 first = 1, second = 1, third = 1;
  cards->getSettlingTime(seconds, status);
  EXPECT_EQ(seconds, 0.0005);
  cards->setSettlingTime(0.002, status);
  cards->getSettlingTimes(first, second, status);
  EXPECT_EQ(std::pair(first, second), std::pair(500u, 300u));
  cards->getBrannetDeviceValue(first, status);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(cards->getNumberOfCards(status), 2u);
  EXPECT_EQ(cards->getNumberOfSwitchChannels(status), 8u + 86 + 4);
  EXPECT_EQ(cards->getSimulation(status), 1u);
  cards->setSimulation(0, status);
  EXPECT_EQ(cards->getSimulation(status), 0u);

  EXPECT_EQ(mux->getAutoConnectABWhenScanning(status), 1u);
  mux->setExtTrigOutPullEnable(1, status);
  EXPECT_EQ(mux->getExtTrigOutPullEnable(status), 1u);
  mux->getScanlistMemoryInfo(first, second, third, status);
  EXPECT_EQ(first + second + third + mux->getU32Attribute10003(status), 0u);
  module->getHasSlowCommDevice(first, status);
  EXPECT_EQ(first, 1u);
  EXPECT_OK(mux.send(kControlSelfCalibrate));

  f64 loss = 0, degrees = 0;
  matrix->getInsertionLossInDB(u"c0", 10e6, loss, degrees, status);
  EXPECT_EQ(std::pair(loss, degrees), std::pair(-0.06, 25.0));
  EXPECT_EQ(matrix->getOnBoardTemperatureInDegreesCelsius(status), 25.0);
  EXPECT_THAT(mux.send(kControlGetTemperature), HasCode(kStatusNotSupported));
}

TEST_F(SimulatedSwitch, TheBootFlashGivesBackTheLastImage) {
  const tDevice mux(u"Mux1");
  for (const std::size_t size : {3, 524289}) {
    mux->upgradeFPGACode(rack.write("image.bin", std::string(size, 'x')), status);
    std::vector<u32> contents, expected(size, 'x');
    mux->getBootFlashContents(contents, status);
    expected.resize(std::max<std::size_t>(size, 524288), 0xFF);
    EXPECT_TRUE(contents == expected) << size;
  }
}

TEST_F(SimulatedSwitch, MovesNoRelayWhileItIsDisabled) {
  const tDevice mux(u"Mux1");
  EXPECT_OK(mux.route("ch0-com0"));
  EXPECT_OK(mux.send(kControlDisableDriver));
  for (const tStatus2& outcome : {mux.route("~ch0-com0"), mux.move("+k1"), mux.send(kControlReset)}) {
    EXPECT_THAT(outcome, HasCode(kStatusDriverDisabled));
  }
  EXPECT_EQ(mux.closed(), setOf("k0"));
  EXPECT_OK(mux.send(kControlEnableDriver));
  EXPECT_OK(mux.send(kControlReset));
  EXPECT_THAT(mux.closed(), IsEmpty());
}

TEST_F(SimulatedSwitch, ServesADeviceWithoutASwitchState) {
  rack.addClasses(R"({"name": "PXI-3761", "base": "PXI switch", "productNumber": 3761,
      "initializerClass": "nRELVO100::t3761DriverInitializer", "clientClass": "nRELVO100::t3761DriverClient"})");
  rack.addObjects(R"({"name": "Plain1", "class": "PXI-3761"})");
  const tDevice plain(u"Plain1");
  plain.owner->deviceReset(status);
  EXPECT_THAT(plain.send(kControlDisconnectAll), HasCode(kStatusCannotHandle));
}

TEST_F(SimulatedSwitch, RemembersOnlyItsLatestWords) {
  const tDevice matrix(u"Matrix1");
  for (std::size_t i = 0; i < kLoggedWords / 2; ++i) ASSERT_OK(matrix.route("r0-c0 ~r0-c0"));
  EXPECT_OK(matrix.route("r0-c1"));
  const tCommandWords words = matrix.words();
  ASSERT_EQ(words.size(), kLoggedWords);
  EXPECT_THAT(tCommandWords(words.end() - 4, words.end()), ElementsAre(0xFFFD, 0x2F000000, 0xFFFC, 0xFFF7));
  EXPECT_THAT(matrix.words(), IsEmpty());
}

TEST_F(SimulatedSwitch, RunningOutOfMemoryChangesNothing) {
  const auto failEachAllocation = [&](const tDevice& device, auto request) {
    const auto before = device.view();
    for (tAllocationSweep sweep; sweep.next();) {
      tStatus2 outcome;
      sweep.run([&] { request(outcome); });
      if (outcome.isNotFatal()) return;
      ASSERT_THAT(outcome, HasCode(kStatusOutOfMemory));
      ASSERT_EQ(device.view(), before);
    }
  };

  addCard("7318", "1-Wire 16x9", '3');
  const tDevice cards(u"Carrier1Dev3"), other(u"Carrier1Dev1"), mux(u"Mux1");
  cards->setUsageToSource(u"c0", status);
  ASSERT_OK(cards.route("c0-bus0 c0-c1"));
  tTerminalActions actions = terminalActionsOf("~bus0-c0 c1-bus1");
  failEachAllocation(cards, [&](tStatus2& outcome) { cards->immediateTerminalOperations(actions, outcome); });
  EXPECT_OK(other.route("c0-bus0"));
  EXPECT_OK(cards.route("~c1-bus1"));
  EXPECT_OK(other.route("c0-bus1"));

  for (const u32 code : {kControlDisconnectAll, kControlReset}) {
    ASSERT_OK(mux.route("ch9-com0"));
    failEachAllocation(
        mux, [&](tStatus2& outcome) { tDriverBroker::controlDriver(mux.guid, "", code, nullptr, nullptr, outcome); });
    EXPECT_THAT(mux.closed(), IsEmpty());
  }
}

}  // namespace
