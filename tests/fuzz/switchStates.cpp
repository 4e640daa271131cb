/*
 * Takes a switch state through copying, streaming, routing and encoding, and aborts where a
 * promise is broken. Routing changes the state that is passed in, and the relay actions it yields
 * go to one encoder. The stream is checked both before and after the connections are made, then
 * the connections are taken apart again. Routing and encoding may refuse, and their statuses are
 * mostly left unjudged; the checks concern the stream and the balance of locks.
 */
#include "switchStates.h"

#include <algorithm>

#include "blocks.h"
#include "classes.h"
#include "relvo/pathManager/tPathManager.h"
#include "target.h"

namespace {

using namespace nRELVO100;

// Bounds the work for large states: five channels make at most 5 * 4 / 2 = 10 pairs.
constexpr std::size_t kMostChannels = 5;

// Reports every line as usable, so the reservation never stands in the way of a path, and counts
// the locks.
struct tOpenBus : iAnalogBusReservation {
  // Says that a lock is needed, so the code that acquires and releases it runs.
  u32 needsReservationLock(tStatus2&) override { return 1; }
  void acquireReservationLock(tStatus2& status) override { locksHeld += status.isNotFatal(); }
  // A release under a fatal status does not count. After an error in routing, the lock must
  // therefore be released with a status that is not fatal, or the check in route fails.
  void releaseReservationLock(tStatus2& status) override { locksHeld -= status.isNotFatal(); }
  void reserveAnalogBusLine(u32, u32, tStatus2&) override {}
  void releaseAnalogBusLine(u32, tStatus2&) override {}
  u32 checkAnalogBusLine(u32, u32, tStatus2&) override { return kLineUsable; }
  void releaseAllAnalogBusLines(tStatus2&) override {}

  int locksHeld = 0;
};

// Only sizes are compared, since reading a table changes the order within its buckets.
void checkStream(const tSwitchState& state, bool isWhole) {
  tStatus2 status;
  tBlock original, again;
  // Writes a temporary copy, which tries the copy constructor and the stream at once.
  tSwitchState(state, status).serialize(original, status);
  require(status.isNotFatal(), "a state can be copied and written");

  // The reader must have the same relay state class as the writer, so the name is taken from the
  // state itself.
  tSwitchState read(state.getRelayStateRef(status).getClass(status).getName(), status);
  read.deserialize(original, status);
  read.serialize(again, status);
  // A state that was only partly read must still be copied and written, but its stream may be
  // refused.
  if (!isWhole) return;
  require(status.isNotFatal() && original.getUnreadSize() == 0, "what a state writes can be read, to its end");
  require(again.getBufferSize() == original.getBufferSize(), "a state loses nothing in its stream");
}

// Pairs up to five neighbouring channels, wrapping at the end: with 8 channels and choice 6 these
// are 6, 7, 0, 1 and 2. Without channels count is 0, so the modulo by zero is never reached.
tTerminalActions chooseConnections(const tNames& channels, std::size_t choice) {
  const std::size_t count = std::min(channels.size(), kMostChannels);
  const auto channel = [&](std::size_t i) { return channels[(choice + i) % channels.size()]; };
  tTerminalActions connections;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) connections.emplace_back(tAction::kConnectPath, channel(i), channel(j));
  }
  return connections;
}

// Returns a list of its own, so the caller can disconnect paths, and so change the matrix, while
// walking through it.
tTerminalActions disconnectRecordedPaths(const tConnectionStateMatrix& matrix) {
  tTerminalActions actions;
  for (const std::vector<u32>& path : matrix.getPaths()) {
    tNames route;
    // An index without a channel throws here instead of reading past the names.
    for (const u32 index : path) route.push_back(matrix.getChannelNames().at(index));
    actions.emplace_back(tAction::kDisconnectRoute, route);
  }
  return actions;
}

void route(const tTerminalAction& action, tSwitchState& state, tRelayActions& relayActions) {
  tOpenBus bus;
  tStatus2 finding, routing;
  // Two copies, so whatever findPath does to its argument does not reach the request.
  tTerminalActions question{action}, request{action};
  nQVTQXA100::tPathCapability capability{};
  tPathManager::findPath(question, capability, state, bus, finding);
  tPathManager::getRelayActions(request, relayActions, state, bus, routing);
  require(bus.locksHeld == 0, "the reservation's lock is released");
}

void encode(const tRelayActions& actions, tSwitchState& state, std::size_t choice) {
  static const std::vector<std::string> encoders = findClassesOf<iCommand>();
  // Each later step has its own status, so a refusal in scanning does not carry over into the
  // transition commands.
  tStatus2 status, scanning, restoring;
  const auto encoder = nQVVANT100::createByName<iCommand>(encoders[choice % encoders.size()], status);
  tCommandWords words;
  encoder->getImmediateCommands(actions, words, state, state.getRelayStateRef(status).relayClosedCounting, status);
  encoder->getScanningCommands(actions, nullptr, words, state, scanning);
  encoder->getSwitchStateTransitionCommands(words, state, kTransitionFromUnknownState, kOptimizationResetThenClose,
                                            restoring);
}

}  // namespace

void useSwitchState(tSwitchState& state, bool isWhole, std::size_t choice) {
  checkStream(state, isWhole);

  tStatus2 status;
  // A reference into the state, so the later call to disconnectRecordedPaths sees the paths as
  // they are by then.
  const tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
  tTerminalActions connections = chooseConnections(matrix.getChannelNames(), choice);
  tRelayActions relayActions;
  for (const tTerminalAction& action : connections) route(action, state, relayActions);
  encode(relayActions, state, choice);
  checkStream(state, isWhole);

  // Every other pair by its ends, and what is left by its route.
  relayActions.clear();
  // With three channels the pairs are 0-1, 0-2 and 1-2. This disconnects the first and the last,
  // and leaves 0-2 to the loop over recorded paths.
  for (std::size_t i = 0; i < connections.size(); i += 2) {
    connections[i].type = tAction::kDisconnectPath;
    route(connections[i], state, relayActions);
  }
  for (const tTerminalAction& action : disconnectRecordedPaths(matrix)) route(action, state, relayActions);
  encode(relayActions, state, choice);
}
