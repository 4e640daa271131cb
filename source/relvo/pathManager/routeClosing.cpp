/*
 * Closes and opens whole routes, keeping the matrix, the routing owners, the source names and the
 * reserved bus lines in step, and collects the relay actions hop by hop. Connecting a pair checks
 * its ends, searches for a route and claims it; disconnecting retraces the route through the
 * owners and releases it. Both note in a tProgress what they have done, and after a failure the
 * opposite walk puts back just that. On success the action of a pair is replaced by one that holds
 * the full route. Explicit routes come through the same claim and release after checks of their
 * own.
 */
#include "relvo/pathManager/failures.h"
#include "relvo/pathManager/tRouter.h"

namespace nRELVO100::nRouting {
namespace {

// What fails while a route is put back is dropped, as in the undo of a request. Each step has a status of its own, so
// that one failure does not keep the others from putting back what they can.
template <typename tStep>
void droppingFailure(tStep step) {
  tStatus2 own;
  guarded(own, [&] { step(own); });
}

}  // namespace

void tRouter::connectPath(tTerminalAction& action, tRelayActions& output, tStatus2& status) {
  const tName& a = action.firstTerminal;
  const tName& b = action.secondTerminal;
  checkNewConnection(a, b, kPathAlreadyConnected, status);
  if (status.isFatal()) return;

  tSearchResult found = searchShortestRoute(a, b, status);
  // An undecided search also comes with an empty route, so it has to be told apart before the test
  // for emptiness, which would report that no route is available.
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
  // The route may start at the second terminal. If B, R, A was closed and A and B are
  // disconnected, no channel names A as its owner, so the route is retraced from B and the action
  // ends up holding B, R, A.
  tNames route = getExistingRoute(action.firstTerminal, action.secondTerminal, status);
  const tDirection direction = releaseRoute(route, output, status);
  if (status.isNotFatal()) action = tTerminalAction(tAction::kDisconnectRoute, std::move(route));
  return direction;
}

void tRouter::checkNewConnection(const tName& a, const tName& b, const tFailure& alreadyJoined,
                                 tStatus2& status) const {
  requireChannel(a, status);
  requireChannel(b, status);
  // Comes before the checks of the ends: a MUX's common channel joined to its own input would
  // otherwise be reported as a busy MUX.
  if (matrix.isJoinedByPath(a, b)) return alreadyJoined.record(describePair(a, b), status);
  checkEndpoints(a, b, status);
}

void tRouter::checkEndpoints(const tName& a, const tName& b, tStatus2& status) const {
  const tSwitchChannelData& first = dataOf(a, status);
  const tSwitchChannelData& second = dataOf(b, status);
  if (a == b) return kSameChannel.record(describeChannel(a), status);
  // claimHop spreads the source of one side only, so two ends with different sources must be
  // turned away before any hop is closed.
  if (haveDifferentSources(first, second)) {
    const tNames sources{first.sourceName, second.sourceName};
    return kSourceConflict.record(describePair(a, b).set(kUsageSources, sources), status);
  }
  if (first.isRoutingChannel()) return kFirstEndForRouting.record(describeChannel(a), status);
  if (second.isRoutingChannel()) return kSecondEndForRouting.record(describeChannel(b), status);
  checkMuxEndpoints(a, b, status);
}

// Either channel may be the common one, so both orders are tried. With the hop from common C to
// input I1 closed, C to I2 fails on the first end and I2 to C on the second.
void tRouter::checkMuxEndpoints(const tName& a, const tName& b, tStatus2& status) const {
  if (acceptsBusyMUXes) return;
  if (isMuxCommonBusy(a, b, status)) return kFirstEndIsBusyMUX.record(describeChannel(a), status);
  if (isMuxCommonBusy(b, a, status)) return kSecondEndIsBusyMUX.record(describeChannel(b), status);
}

void tRouter::claimRoute(const tNames& route, tRelayActions& output, tStatus2& status) {
  if (status.isFatal()) return;
  tProgress progress;
  guarded(status, [&] {
    for (std::size_t hop = 0; hop + 1 < route.size(); ++hop) {
      const tName& a = route[hop];
      const tName& b = route[hop + 1];
      const tRelayActions& actions = directLists.getRelayActionsForConnect(a, b, status);
      const tLines lines = getAnalogBusLines(actions, status);
      progress.lines.reserve(progress.lines.size() + lines.size());  // so that a reserved line is always noted
      for (const u32 line : lines) {
        reservation.reserveAnalogBusLine(line, getReservationMode(a, b, lines.size(), status), status);
        // The refused line has not been noted, so unclaimRoute releases only lines that were
        // really reserved.
        if (status.isFatal()) return;
        progress.lines.push_back({line, hop});
      }
      progress.hops += claimHop(a, b, status);
      if (status.isFatal()) return;
      output.insert(output.end(), actions.begin(), actions.end());
    }
    matrix.setJoinedByPath(route.front(), route.back());
    progress.joined = true;
    // Has to stay the last step: unclaimRoute does not take a path off the list, so a later step
    // that failed would leave it there.
    matrix.addPath(route, status);
  });
  if (status.isFatal()) unclaimRoute(route, progress, output);
}

// False when the hop stays open.
bool tRouter::claimHop(const tName& a, const tName& b, tStatus2& status) {
  const tSwitchChannelData& from = dataOf(a, status);
  tSwitchChannelData& to = channels.getSwitchChannelDataRef(b, status);
  if (status.isFatal()) return false;

  // The owner is the channel before this one, which is how followExistingRoute finds the way
  // again. For A, R1, R2, B, R1 gets A, R2 gets R1, and B, which is no routing channel, gets none.
  if (to.isRoutingChannel()) to.routingOwner = a;
  matrix.setHopClosed(a, b);
  if (!from.sourceName.empty()) {
    channels.propagateSourceName(a, from.sourceName, matrix, status);
  } else if (!to.sourceName.empty()) {
    // Serves a source at the far end. For A, R, B with the source at B, the first hop spreads
    // nothing; at the second, the matrix already has A to R closed, so the source can go on from R
    // to A.
    channels.propagateSourceName(b, to.sourceName, matrix, status);
  }
  // True even if spreading the source failed, because the hop is closed by now and must be counted
  // for unclaimRoute to open it.
  return true;
}

tDirection tRouter::releaseRoute(const tNames& route, tRelayActions& output, tStatus2& status) {
  if (route.empty()) kEmptyRouteReleased.record(status);
  // Asked before anything is released, since removePath below takes away the entry that tells the
  // direction.
  const tDirection direction = matrix.listsPath(route, status) ? tDirection::kAsClosed : tDirection::kBackwards;
  if (status.isFatal()) return direction;

  tProgress progress;
  guarded(status, [&] {
    for (std::size_t hop = 0; hop + 1 < route.size(); ++hop) {
      const tName& a = route[hop];
      const tName& b = route[hop + 1];
      const tRelayActions& actions = directLists.getRelayActionsForDisconnect(a, b, status);
      const tLines lines = getAnalogBusLines(actions, status);
      progress.lines.reserve(progress.lines.size() + lines.size());  // so that a released line is always noted
      // Saved before releaseHop clears it, and not derivable from the route: if A, R, B is
      // released as B, R, A, the owner of R is A, though B comes before it here.
      progress.owners.push_back(dataOf(b, status).routingOwner);
      for (const u32 line : lines) {
        reservation.releaseAnalogBusLine(line, status);
        if (status.isFatal()) return;
        progress.lines.push_back({line, hop});
      }
      releaseHop(a, b, status);
      if (status.isFatal()) return;
      // Counted only after success, as releaseHop changes nothing when it fails. Lines already
      // released for that hop are noted separately and are still reserved again.
      ++progress.hops;
      output.insert(output.end(), actions.begin(), actions.end());
    }
    // Waits until all hops are open, or the source could spread back over one that is still
    // closed.
    rederiveSource(route.front(), status);
    if (status.isFatal()) return;
    matrix.clearJoinedByPath(route.front(), route.back());
    progress.joined = true;
    matrix.removePath(route, status);
  });
  if (status.isFatal()) unreleaseRoute(route, progress, output);
  return direction;
}

void tRouter::releaseHop(const tName& a, const tName& b, tStatus2& status) {
  tSwitchChannelData& to = channels.getSwitchChannelDataRef(b, status);
  if (status.isFatal()) return;
  matrix.clearHopClosed(a, b);
  if (to.isRoutingChannel()) to.routingOwner.clear();
}

void tRouter::unclaimRoute(const tNames& route, const tProgress& progress, tRelayActions& output) {
  for (const auto& [line, hop] : progress.lines) {
    droppingFailure([&, &line = line](tStatus2& own) { reservation.releaseAnalogBusLine(line, own); });
  }
  if (progress.joined) matrix.clearJoinedByPath(route.front(), route.back());
  for (std::size_t hop = 0; hop < progress.hops; ++hop) {
    droppingFailure([&](tStatus2& own) { releaseHop(route[hop], route[hop + 1], own); });
  }
  droppingFailure([&](tStatus2& own) { rederiveSource(route.front(), own); });
  // The output is not cut back; the disconnect actions are appended behind what claimRoute has
  // already put there.
  droppingFailure([&](tStatus2& own) { appendHopActions(route, progress.hops, false, output, own); });
}

void tRouter::unreleaseRoute(const tNames& route, const tProgress& progress, tRelayActions& output) {
  if (progress.joined) matrix.setJoinedByPath(route.front(), route.back());
  for (std::size_t hop = 0; hop < progress.hops; ++hop) {
    droppingFailure([&](tStatus2& own) {
      tSwitchChannelData& to = channels.getSwitchChannelDataRef(route[hop + 1], own);
      if (own.isFatal()) return;
      matrix.setHopClosed(route[hop], route[hop + 1]);
      to.routingOwner = progress.owners[hop];
    });
  }
  // Each line is reserved again as closing its hop reserves it.
  for (const auto& [line, hop] : progress.lines) {
    droppingFailure([&, &line = line, hop = hop](tStatus2& own) {
      const tName& a = route[hop];
      const tName& b = route[hop + 1];
      // The mode depends on how many lines the whole hop has, not on how many were released. If
      // one of two was released, the count is still 2, as when the hop was closed.
      const std::size_t count = getAnalogBusLines(directLists.getRelayActionsForConnect(a, b, own), own).size();
      reservation.reserveAnalogBusLine(line, getReservationMode(a, b, count, own), own);
    });
  }
  droppingFailure([&](tStatus2& own) { rederiveSource(route.front(), own); });
  droppingFailure([&](tStatus2& own) { appendHopActions(route, progress.hops, true, output, own); });
}

void tRouter::appendHopActions(const tNames& route, std::size_t hops, bool connect, tRelayActions& output,
                               tStatus2& status) {
  for (std::size_t hop = 0; hop < hops && status.isNotFatal(); ++hop) {
    const tName& a = route[hop];
    const tName& b = route[hop + 1];
    const tRelayActions& actions = connect ? directLists.getRelayActionsForConnect(a, b, status)
                                           : directLists.getRelayActionsForDisconnect(a, b, status);
    if (status.isNotFatal()) output.insert(output.end(), actions.begin(), actions.end());
  }
}

// Opening hops leaves the source names as they were, so either end still knows the source. The
// name is wiped and spread anew from the channel that bears it, over the hops that are closed now.
void tRouter::rederiveSource(const tName& channel, tStatus2& status) {
  if (const tName source = dataOf(channel, status).sourceName; !source.empty()) {
    channels.clearSourceName(source, status);
    channels.propagateSourceName(source, source, matrix, status);
  }
}

void tRouter::turnRouteAround(const tNames& route, tStatus2& status) {
  if (status.isFatal()) return;
  const tNames turned(route.rbegin(), route.rend());
  // Only the inner channels change owner; hops and relays stay as they are. A, R1, R2, B becomes
  // B, R2, R1, A, so R2 now gets B and R1 gets R2.
  for (std::size_t inner = 1; inner + 1 < turned.size(); ++inner) {
    tSwitchChannelData& data = channels.getSwitchChannelDataRef(turned[inner], status);
    if (status.isNotFatal()) data.routingOwner = turned[inner - 1];
  }
  matrix.removePath(route, status);
  matrix.addPath(turned, status);
}

}  // namespace nRELVO100::nRouting
