// A switch of the example rack, reached through the broker.
#pragma once

#include <set>
#include <sstream>

#include "common/statusCodes.h"
#include "platform/objects/tClass.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/controlCodes.h"
#include "relvo/switchDriver/iImmediateModeClient.h"
#include "simulator/switches.h"
#include "support/status.h"
#include "support/tRack.h"

using namespace nRELVO100;
using nQVBROD120::tDriverBroker;
using nQVTQXS100::fromUTF8;
using nQVTQXS100::toUTF8;
using tTexts = std::vector<std::string>;
using tTextSet = std::set<std::string>;

// An empty text gives no items and a separator at the end adds none, but two in a row give an
// empty item: "a--b" split at '-' is "a", "" and "b".
inline tTexts split(const std::string& text, char separator = ' ') {
  tTexts items;
  std::istringstream stream(text);
  for (std::string item; std::getline(stream, item, separator);) items.push_back(item);
  return items;
}

// Drops order and duplicates, so "k2 k1 k1" equals "k1 k2" and compares directly with closed().
inline tTextSet setOf(const std::string& text) {
  const tTexts items = split(text);
  return {items.begin(), items.end()};
}

// "a-b" connects, "a-x-b" connects over that route, and "~" in front disconnects.
inline tTerminalActions terminalActionsOf(const std::string& text) {
  // Each item becomes one action, in the order of the text: "a-b ~a-x-b" gives a connected path, a
  // kNoSettle and a disconnected route.
  tTerminalActions actions;
  for (const std::string& item : split(text)) {
    const bool connects = item[0] != '~';
    tNames route;
    // The bool serves as the offset: 1 skips the "~", 0 keeps the whole item.
    for (const std::string& channel : split(item.substr(!connects), '-')) route.push_back(fromUTF8(channel));
    // Goes between two items, not before the first or after the last, so n items make 2n - 1
    // actions.
    if (!actions.empty()) actions.emplace_back(tAction(tAction::kNoSettle));
    // Two names are the ends of a path. Any other number goes as a route, with the whole list of
    // names.
    if (route.size() == 2) {
      actions.emplace_back(connects ? tAction::kConnectPath : tAction::kDisconnectPath, route[0], route[1]);
    } else {
      actions.emplace_back(connects ? tAction::kConnectRoute : tAction::kDisconnectRoute, route);
    }
  }
  return actions;
}

// One driver client for one named device. The constructor throws if the broker gives no client.
// Commands return their status for the test to judge, while the readers check it themselves with
// EXPECT_OK.
class tDevice {
 public:
  explicit tDevice(const tName& name) : guid(tRack::guidOf(name)) {
    tStatus2 status;
    owner = nQVVANT100::adoptAs<nQVBROD120::iDriverClient>(tDriverBroker::createDriverClient(guid, "", status), status);
    if (!owner) throw std::runtime_error(status.toText());
    // A second interface of the client that owner holds. It is kept as a plain pointer, and
    // nothing here releases it.
    client = nQVVANT100::objectCast<iImmediateModeClient>(
        owner->queryInterface(iImmediateModeClient::staticGetClass(), status));
  }

  iImmediateModeClient* operator->() const { return client; }

  tStatus2 route(const std::string& text) const {
    tStatus2 status;
    // All items go to the driver in a single call, so one status answers for the whole text.
    tTerminalActions actions = terminalActionsOf(text);
    client->immediateTerminalOperations(actions, status);
    return status;
  }

  // "+k1" closes and "-k1" opens.
  tStatus2 move(const std::string& text) const {
    tRelayActions actions;
    for (const std::string& item : split(text)) {
      // Only '+' closes; any other first character opens and is cut off, so "k1" without a sign
      // would open a relay named "1". Items need single spaces between them, since substr(1)
      // throws on an empty one.
      actions.emplace_back(item[0] == '+' ? tAction::kCloseRelay : tAction::kOpenRelay, fromUTF8(item.substr(1)));
    }
    tStatus2 status;
    client->immediateRelayOperations(actions, status);
    return status;
  }

  tStatus2 send(u32 code) const {
    tStatus2 status;
    // Goes through the broker by GUID, not through this object's client.
    tDriverBroker::controlDriver(guid, "", code, nullptr, nullptr, status);
    return status;
  }

  tCommandWords words() const {
    tStatus2 status;
    const tCommandWords taken = nSimulator::takeExecutedWords(guid, status);
    // A failure is recorded in the running test, and the words are returned all the same.
    EXPECT_OK(status);
    return taken;
  }

  u32 countOf(const tName& relay) const {
    tStatus2 status;
    // The driver writes the count into the list it is given, so the list holds just the relay
    // asked for.
    tRelayStateActions relays{tRelayStateAction(relay)};
    client->getRelayCounts(relays, status);
    EXPECT_OK(status);
    return relays.at(0).relayCount;
  }

  // What the device shows at one moment.
  struct tView {
    // Compares member by member. The order of routes and rest matters, that of the closed relays
    // does not.
    bool operator==(const tView&) const = default;

    tTextSet closedRelays;
    tTexts routes;  // "a-x-b", in the device's order
    tTexts rest;    // counts, holds, owners, sources and cells
  };

  // Gathers the view from the driver's copy of its switch state and from direct questions about
  // relays and connections. One status runs through all the calls and is checked once, at the end.
  tView view() const {
    tStatus2 status;
    const bool hasCards = client->getSupportsMulticardDevices(status);
    // The relay state class has to suit the device, so the driver is asked first whether it
    // supports several cards.
    tSwitchState state(hasCards ? "nRELVO100::tBrannetRelayState" : "nRELVO100::tRegisterBasedRelayState", status);
    client->getSwitchState(state, status);

    tView seen;
    // Relays come before channels in rest. Views are compared in order, so swapping these calls
    // changes every view that has both.
    viewRelays(state, seen, status);
    viewChannels(state, seen, status);
    // Reports into the same status, so a failing self-test also fails the test that takes the
    // view.
    owner->selfTest(status);
    EXPECT_OK(status);
    return seen;
  }

  tTextSet closed() const { return view().closedRelays; }

  const tGUID guid;
  std::unique_ptr<nQVBROD120::iDriverClient> owner;

 private:
  void viewRelays(const tSwitchState& state, tView& seen, tStatus2& status) const {
    const tRelayState& model = state.getRelayStateRef(status);
    tRelayStateActions relays;
    for (const auto& [name, relay] : state.getRelayNamesAndIDRef(status).getMapRef(status)) {
      relays.emplace_back(name);
      const u32 id = relay.relayID;
      // The model finds a relay by its bank and its index in that bank, both worked out from the
      // relay's ID. A relay held twice shows as "k1 held 2", one that nothing holds is left out.
      const u32 holds = model.findRelay(model.getBank(id, status), model.getIndexInBank(id, status))->useCount;
      if (holds) seen.rest.push_back(toUTF8(name) + " held " + std::to_string(holds));
    }
    client->getRelayStates(relays, status);
    for (const tRelayStateAction& relay : relays) {
      if (relay.relayPosition == nQVTQXA100::kRelayPositionClosed) seen.closedRelays.insert(toUTF8(relay.relayName));
    }
    // The list that carried the positions is used again, now for the counts. Only counts other
    // than 0 are shown, as in "k1 x3".
    client->getRelayCounts(relays, status);
    for (const tRelayStateAction& relay : relays) {
      if (relay.relayCount) seen.rest.push_back(toUTF8(relay.relayName) + " x" + std::to_string(relay.relayCount));
    }
  }

  void viewChannels(const tSwitchState& state, tView& seen, tStatus2& status) const {
    const tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
    const tNames& names = matrix.getChannelNames();
    // Row i of the matrix belongs to the i-th channel name, and the routes below use the same
    // indices.
    for (u32 i = 0; i < names.size(); ++i) {
      const tSwitchChannelData& data = state.getSwitchChannelsRef(status).getSwitchChannelDataRef(names[i], status);
      std::string& line = seen.rest.emplace_back(toUTF8(names[i] + u" " + data.routingOwner + u" " + data.sourceName));
      // One character per cell, right after the source name. Values from 0 to 9 read as digits; a
      // greater one gives the characters that follow '9', such as ':' for 10.
      for (const u8 cell : matrix.getRow(i)) line += static_cast<char>('0' + cell);
    }

    u32 matches = 0;
    tConnectionLists routes;
    client->getCurrentConnections(state.getTopologyNameRef(status), matches, routes, status);
    for (const std::vector<u32>& route : routes) {
      std::string& text = seen.routes.emplace_back();
      // With the names a, b and x, the route 0, 2, 1 becomes "a-x-b". An index past the names
      // throws.
      for (const u32 index : route) text += (text.empty() ? "" : "-") + toUTF8(names.at(index));
    }
  }

  iImmediateModeClient* client;
};

// GoogleTest calls this to print a view in a failure message. It leaves out rest, so two views
// that differ only there print alike.
inline void PrintTo(const tDevice::tView& view, std::ostream* out) {
  *out << testing::PrintToString(view.closedRelays) << ' ' << testing::PrintToString(view.routes);
}

class tRackTest : public testing::Test {
 protected:
  // Runs after the test's own devices are gone and before the rack is destroyed, so the drivers
  // stop while the rack still stands.
  void TearDown() override {
    tDriverBroker::stopAllDrivers(status);
    EXPECT_OK(status);
  }

  // Makes "Carrier1Dev<slot>" of one card of a model such as "7339".
  void addCard(const std::string& model, const std::string& size, char slot) const {
    const std::string device = std::string("Carrier1Dev") + slot;
    // Starts with the quote that closes the value before it and ends its object, so it completes
    // both objects below. Slot '2' of model "7339" gives "Carrier1Dev2" and its card
    // "Carrier1/Card2". The slot also stands unquoted as a JSON number, so it has to be a digit.
    const std::string shared = R"(", "simulated": true, "topology": ")" + model + "/" + size + R"( Matrix"})";
    rack.addObjects(R"({"name": ")" + device + R"(", "class": "Brannet )" + model + R"(", "parent": "Carrier1)" +
                    shared + R"(, {"name": "Carrier1/Card)" + slot + R"(", "slot": )" + slot + R"(, "class": "QV-)" +
                    model + R"(", "parent": ")" + device + R"(", "carrier": "Carrier1)" + shared);
  }

  tRack rack;
  tStatus2 status;
};
