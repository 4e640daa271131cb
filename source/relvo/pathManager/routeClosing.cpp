#include "relvo/pathManager/failures.h"
#include "relvo/pathManager/tRouter.h"

namespace nRELVO100::nRouting {

void tRouter::connectPath(tTerminalAction& action, tRelayActions& output, tStatus2& status) {
  const tName& a = action.firstTerminal;
  const tName& b = action.secondTerminal;
  checkNewConnection(a, b, kPathAlreadyConnected, status);
  if (status.isFatal()) return;

  tSearchResult found = searchShortestRoute(a, b, status);
  if (found.isUndecided) return kRouteSearchGaveUp.record(describePair(a, b), status);
  tNames& route = found.route;
  if (route.empty()) {
    reportAnalogBusConflicts(a, status);
    reportAnalogBusConflicts(b, status);
    return kNoRouteAvailable.record(describePair(a, b), status);
  }
  claimRoute(route, output, status);
  if (status.isNotFatal()) action = tTerminalAction(tAction::kConnectRoute, std::move(route));
}

tDirection tRouter::disconnectPath(tTerminalAction& action, tRelayActions& output, tStatus2& status) {
  requireChannel(action.firstTerminal, status);
  requireChannel(action.secondTerminal, status);
  tNames route = getExistingRoute(action.firstTerminal, action.secondTerminal, status);
  const tDirection direction = releaseRoute(route, output, status);
  if (status.isNotFatal()) action = tTerminalAction(tAction::kDisconnectRoute, std::move(route));
  return direction;
}

void tRouter::checkNewConnection(const tName& a, const tName& b, const tFailure& alreadyJoined,
                                 tStatus2& status) const {
  requireChannel(a, status);
  requireChannel(b, status);
  if (matrix.isJoinedByPath(a, b)) return alreadyJoined.record(describePair(a, b), status);
  checkEndpoints(a, b, status);
}

void tRouter::checkEndpoints(const tName& a, const tName& b, tStatus2& status) const {
  const tSwitchChannelData& first = dataOf(a, status);
  const tSwitchChannelData& second = dataOf(b, status);
  if (a == b) return kSameChannel.record(describeChannel(a), status);
  if (haveDifferentSources(first, second)) {
    const tNames sources{first.sourceName, second.sourceName};
    return kSourceConflict.record(describePair(a, b).set(kUsageSources, sources), status);
  }
  if (first.isRoutingChannel()) return kFirstEndForRouting.record(describeChannel(a), status);
  if (second.isRoutingChannel()) return kSecondEndForRouting.record(describeChannel(b), status);
  checkMuxEndpoints(a, b, status);
}

void tRouter::checkMuxEndpoints(const tName& a, const tName& b, tStatus2& status) const {
  if (acceptsBusyMUXes) return;
  if (isMuxCommonBusy(a, b, status)) return kFirstEndIsBusyMUX.record(describeChannel(a), status);
  if (isMuxCommonBusy(b, a, status)) return kSecondEndIsBusyMUX.record(describeChannel(b), status);
}

void tRouter::claimRoute(const tNames& route, tRelayActions& output, tStatus2& status) {
  for (std::size_t hop = 0; hop + 1 < route.size(); ++hop) {
    const tName& a = route[hop];
    const tName& b = route[hop + 1];
    const tRelayActions& actions = directLists.getRelayActionsForConnect(a, b, status);
    const tLines lines = getAnalogBusLines(actions, status);
    for (const u32 line : lines) {
      reservation.reserveAnalogBusLine(line, getReservationMode(a, b, lines.size(), status), status);
      if (status.isFatal()) return;
    }
    claimHop(a, b, status);
    if (status.isFatal()) return;
    output.insert(output.end(), actions.begin(), actions.end());
  }
  matrix.setJoinedByPath(route.front(), route.back());
  matrix.addPath(route, status);
}

void tRouter::claimHop(const tName& a, const tName& b, tStatus2& status) {
  const tSwitchChannelData& from = dataOf(a, status);
  tSwitchChannelData& to = channels.getSwitchChannelDataRef(b, status);
  if (status.isFatal()) return;

  if (to.isRoutingChannel()) to.routingOwner = a;
  matrix.setHopClosed(a, b);
  if (!from.sourceName.empty()) {
    channels.propagateSourceName(a, from.sourceName, matrix, status);
  } else if (!to.sourceName.empty()) {
    channels.propagateSourceName(b, to.sourceName, matrix, status);
  }
}

tDirection tRouter::releaseRoute(const tNames& route, tRelayActions& output, tStatus2& status) {
  if (route.empty()) kEmptyRouteReleased.record(status);
  const tDirection direction = matrix.listsPath(route, status) ? tDirection::kAsClosed : tDirection::kBackwards;

  for (std::size_t hop = 0; hop + 1 < route.size() && status.isNotFatal(); ++hop) {
    const tRelayActions& actions = directLists.getRelayActionsForDisconnect(route[hop], route[hop + 1], status);
    for (const u32 line : getAnalogBusLines(actions, status)) {
      if (status.isNotFatal()) reservation.releaseAnalogBusLine(line, status);
    }
    releaseHop(route[hop], route[hop + 1], status);
    if (status.isNotFatal()) output.insert(output.end(), actions.begin(), actions.end());
  }
  if (status.isFatal()) return direction;

  // The source stays with the channels that the remaining hops still tie to it.
  if (const tName source = dataOf(route.front(), status).sourceName; !source.empty()) {
    channels.clearSourceName(source, status);
    channels.propagateSourceName(source, source, matrix, status);
  }
  if (status.isNotFatal()) matrix.clearJoinedByPath(route.front(), route.back());
  matrix.removePath(route, status);
  return direction;
}

void tRouter::releaseHop(const tName& a, const tName& b, tStatus2& status) {
  tSwitchChannelData& to = channels.getSwitchChannelDataRef(b, status);
  if (status.isFatal()) return;
  matrix.clearHopClosed(a, b);
  if (to.isRoutingChannel()) to.routingOwner.clear();
}

void tRouter::turnRouteAround(const tNames& route, tStatus2& status) {
  if (status.isFatal()) return;
  const tNames turned(route.rbegin(), route.rend());
  for (std::size_t inner = 1; inner + 1 < turned.size(); ++inner) {
    tSwitchChannelData& data = channels.getSwitchChannelDataRef(turned[inner], status);
    if (status.isNotFatal()) data.routingOwner = turned[inner - 1];
  }
  matrix.removePath(route, status);
  matrix.addPath(turned, status);
}

}  // namespace nRELVO100::nRouting
