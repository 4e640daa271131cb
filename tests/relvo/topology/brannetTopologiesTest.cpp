// The generated topology files, against the card table and in use.

#include <set>

#include "relvo/pathManager/iAnalogBusReservation.h"
#include "relvo/pathManager/tPathManager.h"
#include "support/brannetStates.h"
#include "support/status.h"

namespace nRELVO100 {
namespace {

using nQVBROD100::tGrowableControlParameterBlock;
using nQVTQXS100::fromUTF8;
using nQVTQXS100::toUTF8;
using testing::ElementsAre;

constexpr u32 k7316 = 29968, k7319 = 30078, k7339 = 30087, k7368 = 30475, kEmulation = 29896;
constexpr u32 kProductIds[] = {29968, 29969, 30075, 30078, 30081, 29970, 29971, 30084, 30087, 30090, 30475, kEmulation};

// Grants every line, and lists those that are held as "line:mode".
struct tBus : iAnalogBusReservation {
  u32 needsReservationLock(tStatus2&) override { return 0; }
  void acquireReservationLock(tStatus2&) override {}
  void releaseReservationLock(tStatus2&) override {}
  void reserveAnalogBusLine(u32 line, u32 mode, tStatus2&) override {
    reserved.insert(std::to_string(line) + ":" + std::to_string(mode));
  }
  void releaseAnalogBusLine(u32, tStatus2&) override {}
  u32 checkAnalogBusLine(u32, u32, tStatus2&) override { return kLineUsable; }
  void releaseAllAnalogBusLines(tStatus2&) override {}

  std::set<std::string> reserved;
};

// Holds every line elsewhere, so that only the hops without one are usable.
struct tHeldBus : tBus {
  u32 checkAnalogBusLine(u32, u32, tStatus2&) override { return kLineReserved; }
};

tName numbered(const char* stem, u32 number) { return fromUTF8(stem + std::to_string(number)); }

class BrannetTopologies : public testing::Test {
 protected:
  // Routes are searched through channels of this usage, so the tests mark the rows and buses
  // between two ends before they connect them.
  void useForRouting(tSwitchState& state, const tName& name) {
    state.getSwitchChannelsRef(status)
        .getSwitchChannelDataRef(name, status)
        .setUsage(name, state.getConnectionStateMatrixRef(status), nQVTQXA100::kChannelReservedForRouting, status);
  }

  // Moves the relays in the model too, and gives their names.
  std::vector<std::string> carryOut(tSwitchState& state, tAction::tType type, const tName& a, const tName& b) {
    tTerminalActions actions{{type, a, b}};
    tRelayActions relayActions;
    tPathManager::getRelayActions(actions, relayActions, state, bus, status);

    // The names keep the order of the actions, and the callers compare them in that order.
    std::vector<std::string> names;
    for (const tRelayAction& action : relayActions) {
      state.getRelayStateRef(status).setRelayByName(action.relayName, action.type == tAction::kCloseRelay,
                                                    state.getRelayNamesAndIDRef(status), /*counted=*/1, status);
      names.push_back(toUTF8(action.relayName));
    }
    return names;
  }

  std::vector<u8> streamOf(const tSwitchState& state) {
    tGrowableControlParameterBlock block;
    state.serialize(block, status);
    return {block.getBuffer().begin(), block.getBuffer().end()};
  }

  // Static and with a status parameter of its own, so that a test can let a read fail without
  // spoiling the fixture's status.
  static void read(std::span<const u8> stream, tSwitchState& state, tStatus2& status) {
    tGrowableControlParameterBlock block;
    block.writeBytes(stream, status);
    state.deserialize(block, status);
  }

  void expectGeometry(const tSwitchState& state, const tBrannetCapabilities& record, u32 cards) {
    // A relay id holds the card in the bits above the lowest ten, so card 2 has the ids from 1024
    // to 2047, and its relays have a 2 as the second character of their names. The check reads one
    // digit, which is enough for the six cards used here.
    std::vector<u32> relaysOfCard(cards);
    for (const auto& [name, relay] : state.getRelayNamesAndIDRef(status).getMapRef(status)) {
      ASSERT_EQ(name[1], u'1' + (relay.relayID >> 10)) << toUTF8(name);
      ++relaysOfCard.at(relay.relayID >> 10);
    }
    EXPECT_THAT(relaysOfCard, testing::Each(record.relaysPerCard));
    const tRelayState& relayState = state.getRelayStateRef(status);
    EXPECT_EQ(relayState.getOpenCount() + relayState.getClosedCount(), cards * record.relaysPerCard);

    u32 rows = 0, columns = 0, buses = 0;
    for (const auto& [name, channel] : state.getSwitchChannelsRef(status).getMapRef(status)) {
      // These flags are not the usage that useForRouting() sets: on a device of several cards the
      // caller uses bus0 for routing, and it still has to count as a bus.
      ++(channel.reservedForRouting ? rows : channel.shareable ? buses : columns);
      std::vector<u32> lines;
      channel.getAnalogBusLines(state.getRelayNamesAndIDRef(status), lines, status);
      EXPECT_EQ(lines.size(), channel.shareable ? record.wires : 0);
    }
    EXPECT_EQ(rows, cards * record.rows);
    EXPECT_EQ(columns, cards * record.columnsPerCard);
    // Buses are shared by the cards, so their number is that of the rows of one card, however many
    // cards there are.
    EXPECT_EQ(buses, record.productId == kEmulation ? 0 : record.rows);
  }

  // Connects the first column to the last, which takes the bus on a device of several cards.
  void checkConfiguration(const tBrannetCapabilities& record, u32 cards) {
    const std::unique_ptr<tSwitchState> state = readBrannetState(record.productId, cards, status);
    ASSERT_OK(status);

    // Columns are numbered on from card to card, starting at 0. With 43 columns a card, card 2
    // starts at c43 and the last column of two cards is c85.
    const tName lastColumn = numbered("c", cards * record.columnsPerCard - 1);
    useForRouting(*state, u"card1r0");
    // With one card this is card1r0 once more, and the route needs no bus.
    useForRouting(*state, numbered("card", cards) + u"r0");
    if (cards > 1) useForRouting(*state, u"bus0");
    const std::vector<std::string> closed = carryOut(*state, tAction::kConnectPath, u"c0", lastColumn);
    ASSERT_OK(status);

    const std::vector<u8> stream = streamOf(*state);
    // Copied and streamed while the path is closed, so that the connection and the closed relays
    // have to survive too, not just the layout.
    tSwitchState copy(*state, status);
    tSwitchState received(kBrannetRelayStateClass, status);
    read(stream, received, status);
    ASSERT_OK(status);
    EXPECT_TRUE(streamOf(copy) == stream);
    expectGeometry(received, record, cards);

    for (tSwitchState* const each : {state.get(), &copy, &received}) {
      EXPECT_EQ(each->getRelayStateRef(status).getClosedCount(), closed.size());
      // One card gives c0, card1r0 and the last column. With more, the route is c0, card1r0, bus0,
      // the r0 of the last card and the last column, which makes five.
      EXPECT_EQ(each->getConnectionStateMatrixRef(status).getPaths().at(0).size(), cards > 1 ? 5u : 3u);
      // Each state must open the very relays that were closed, in the same order. As the checks
      // above run again for the next state, they also show that the three share no relays or
      // paths.
      EXPECT_EQ(carryOut(*each, tAction::kDisconnectPath, u"c0", lastColumn), closed);
      EXPECT_EQ(each->getRelayStateRef(status).getClosedCount(), 0u);
    }
    EXPECT_OK(status);
  }

  // Rows, buses and every third other channel serve for routing. From the first channel that is left, a connect to
  // each of a few others ends with a route or with none, whether the lines are free or held, but the search never
  // gives up. A route that is closed is opened again.
  void checkSearchesEnd(tSwitchState& state) {
    tNames ends;
    const tNames& names = state.getConnectionStateMatrixRef(status).getChannelNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const tSwitchChannelData& data = state.getSwitchChannelsRef(status).getSwitchChannelDataRef(names[i], status);
      if (data.reservedForRouting || data.shareable || i % 3 == 1) {
        useForRouting(state, names[i]);
      } else {
        ends.push_back(names[i]);
      }
    }
    // The ends picked below start at index 1. With 9 ends they are 1, 4 and 8; with 2 it is the
    // same one three times.
    ASSERT_GE(ends.size(), 2u);

    tHeldBus heldBus;
    for (tBus* const reservation : {&bus, static_cast<tBus*>(&heldBus)}) {
      for (const std::size_t end : {std::size_t{1}, ends.size() / 2, ends.size() - 1}) {
        SCOPED_TRACE(toUTF8(ends[0]) + " to " + toUTF8(ends[end]));
        // A connect may well find no route, so its errors stay out of the fixture's `status`. Only
        // giving up is wrong.
        tStatus2 outcome;
        for (const tAction::tType type : {tAction::kConnectPath, tAction::kDisconnectPath}) {
          tTerminalActions actions{{type, ends[0], ends[end]}};
          tRelayActions relayActions;
          tPathManager::getRelayActions(actions, relayActions, state, *reservation, outcome);
          ASSERT_NE(outcome.getCode(), kStatusRouteSearchGaveUp);
          // Without a route there is nothing to disconnect.
          if (outcome.isFatal()) break;
        }
      }
    }
    EXPECT_OK(status);
  }

  tStatus2 status;
  tBus bus;
};

TEST_F(BrannetTopologies, AllMatchTheirRecordsAndSurviveTheStreamAndACopy) {
  u32 configurations = 0;
  for (const u32 productId : kProductIds) {
    const tBrannetCapabilities* const record = tBrannetCapabilitiesManager::getCapabilities(productId, status);
    ASSERT_OK(status);
    for (u32 cards = 1; cards <= (record->supportsMulticardDevices(status) ? 6u : 1u); ++cards, ++configurations) {
      SCOPED_TRACE(std::to_string(cards) + " cards of " + std::to_string(productId));
      // An ASSERT in a helper leaves only the helper, so this is what ends the test after a failed
      // configuration.
      ASSERT_NO_FATAL_FAILURE(checkConfiguration(*record, cards));
    }
  }
  // 11 products with 1 to 6 cards make 66, and the one that does not support several cards adds 1.
  EXPECT_EQ(configurations, 67u);
}

TEST_F(BrannetTopologies, AndThoseOfTheRackNeverMakeTheRouteSearchGiveUp) {
  for (const u32 productId : kProductIds) {
    const tBrannetCapabilities* const record = tBrannetCapabilitiesManager::getCapabilities(productId, status);
    ASSERT_OK(status);
    for (u32 cards = 1; cards <= (record->supportsMulticardDevices(status) ? 6u : 1u); ++cards) {
      SCOPED_TRACE(std::to_string(cards) + " cards of " + std::to_string(productId));
      const std::unique_ptr<tSwitchState> state = readBrannetState(productId, cards, status);
      ASSERT_OK(status);
      ASSERT_NO_FATAL_FAILURE(checkSearchesEnd(*state));
    }
  }

  const tScopedVariable directory(tTopology::kDirectoryVariable, RELVOU_BUILD_DIR "/rack");
  for (const auto& [folder, file] : {std::pair(u"3448", u"8SPST"), std::pair(u"6421", u"1W16x1Mux"),
                                     std::pair(u"6421", u"1WDual8x1Mux"), std::pair(u"6407", u"1W4x16M")}) {
    SCOPED_TRACE(toUTF8(file));
    tSwitchState state("nRELVO100::tRegisterBasedRelayState", status);
    // The switch file has the same name as its folder, so the folder is passed twice.
    tTopology(status).readFilesAndSetSwitchState(folder, folder, file, u"", state, status);
    ASSERT_OK(status);
    ASSERT_NO_FATAL_FAILURE(checkSearchesEnd(state));
  }
}

TEST_F(BrannetTopologies, ASharedBusTakesOneLineForEachWire) {
  const struct {
    u32 productId;
    const char16_t* firstColumnOfCard2;
    std::vector<std::string> relays;
    std::set<std::string> lines;
  } kCases[] = {
      {k7316, u"c43", {"k2r1c43", "k2r1bus"}, {"1:2"}},
      {k7319, u"c21", {"k2r1c21a", "k2r1c21b", "k2r1busa", "k2r1busb"}, {"2:3", "3:3"}},
      {k7339, u"c71", {"k2r1c71", "k2r1bus"}, {"2:3", "3:3"}},
      {k7368, u"c84", {"k2r1c84", "k2r1busa", "k2r1busb"}, {"1:2"}},
  };
  for (const auto& [productId, column, relays, lines] : kCases) {
    const std::unique_ptr<tSwitchState> state = readBrannetState(productId, 2, status);
    ASSERT_OK(status);
    useForRouting(*state, u"card2r1");
    // Here the bus is an end of the path and not a hop, and it is enabled for sharing before the
    // connect.
    state->getSwitchChannelsRef(status)
        .getSwitchChannelDataRef(u"bus1", status)
        .setAnalogBusSharingEnable(u"bus1", state->getConnectionStateMatrixRef(status), 1, status);

    bus.reserved.clear();
    EXPECT_EQ(carryOut(*state, tAction::kConnectPath, column, u"bus1"), relays);
    EXPECT_EQ(bus.reserved, lines);
    EXPECT_OK(status);
  }
}

// Every cut of a whole card's stream would take minutes, so this device has one row.
TEST_F(BrannetTopologies, AStreamCutShortAtAnyByteIsAnError) {
  const tTemporaryDirectory directory;
  // Tiny, yet with relays on two cards (id 1024 is the first of the second), a bus relay with two
  // lines, a mux and a shareable channel, so that the stream is cut within these too.
  const std::string switchFile = directory.write("small.shw", R"(
      [Misc]
      relayClosedCounting = 1
      [SwitchNames]
      k1 = 0
      k2 = 1
      k3 = 1024
      [AnalogBusRelays]
      k3 = 0,1)");
  const std::string topologyFile = directory.write("small.top", R"(
      [ChannelList]
      Names = r0,c0,bus0,c1
      [ShareableChannelList]
      bus0 = k3
      [MuxList]
      c1 = r0
      [ConnectionList]
      r0->c0 = k1
      r0->c1 = k2
      r0->bus0 = k3)");
  tSwitchState state(kBrannetRelayStateClass, status);
  tTopology::readFilesLocked(fromUTF8(switchFile), fromUTF8(topologyFile), u"Small", state, status);
  useForRouting(state, u"r0");
  EXPECT_THAT(carryOut(state, tAction::kConnectPath, u"c0", u"bus0"), ElementsAre("k1", "k3"));
  const std::vector<u8> stream = streamOf(state);
  ASSERT_OK(status);

  // The sizes run from 0 up to and including the whole stream, which alone may be read without an
  // error.
  for (std::size_t size = 0; size <= stream.size(); ++size) {
    tStatus2 reading;
    tSwitchState received(kBrannetRelayStateClass, reading);
    read({stream.data(), size}, received, reading);
    ASSERT_EQ(reading.isFatal(), size < stream.size()) << size;
    // A cut must be recognized as such and not turn up as a lack of memory, say from a length that
    // was believed before the bytes were there.
    ASSERT_NE(reading.getCode(), kStatusOutOfMemory) << size;
  }
}

}  // namespace
}  // namespace nRELVO100
