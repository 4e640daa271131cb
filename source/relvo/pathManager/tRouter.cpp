/*
 * Decides whether two channels can be connected and rewrites the terminal action as the route,
 * leaving nothing closed. The constructor binds the router to the tables of one switch state.
 * examinePair then checks in a fixed order for an existing path, a route in the topology,
 * conflicting sources, reserved channels and busy MUXes, and searches for a free route last.
 */
#include "relvo/pathManager/tRouter.h"

#include "relvo/pathManager/failures.h"

namespace nRELVO100::nRouting {

tRouter::tRouter(tSwitchState& state, iAnalogBusReservation& reservation, tStatus2& status)
    : matrix(state.getConnectionStateMatrixRef(status)),
      channels(state.getSwitchChannelsRef(status)),
      muxList(state.getMUXListRef(status)),
      directLists(state.getRelayActionsForDirectConnectionRef(status)),
      relays(state.getRelayNamesAndIDRef(status)),
      reservation(reservation) {}

const tSwitchChannelData& tRouter::dataOf(const tName& channel, tStatus2& status) const {
  // A const method does not make the object behind a reference member const, so as_const is needed
  // to pick the const access.
  return std::as_const(channels).getSwitchChannelDataRef(channel, status);
}

bool tRouter::examinePair(tTerminalAction& action, nQVTQXA100::tPathCapability& capability, tStatus2& status) const {
  using enum nQVTQXA100::tPathCapability;
  // Both names refer into action, so they hold only until it is rewritten. That is why refuse
  // describes the pair before it clears the action.
  const tName& a = action.firstTerminal;
  const tName& b = action.secondTerminal;
  const tSwitchChannelData& first = dataOf(a, status);
  const tSwitchChannelData& second = dataOf(b, status);
  if (status.isFatal()) return false;

  // Where the search for any route gives up, the checks go on as if there were one. Then only a free route is a sure
  // answer: any other says that the search gave up, and the action stays as it was.
  bool mayHaveNoRoute = false;
  const auto answer = [&](nQVTQXA100::tPathCapability result, tNames route) {
    capability = result;
    if (status.isNotFatal()) action = tTerminalAction(tAction::kConnectRoute, std::move(route));
    return result == kPathAvailable;
  };
  const auto refuse = [&](nQVTQXA100::tPathCapability reason) {
    capability = reason;
    if (mayHaveNoRoute) kPathSearchGaveUp.record(describePair(a, b), status);
    if (status.isNotFatal()) action.clear(status);
    return false;
  };

  if (a == b) return refuse(kPathUnsupported);
  // Comes before the checks of use, so a pair that is already joined is reported as such even when
  // its MUX is busy.
  if (matrix.isJoinedByPath(a, b)) return answer(kPathAlreadyExists, getExistingRoute(a, b, status));
  const tSearchResult inTopology = routeExists(a, b, status);
  if (inTopology.route.empty() && !inTopology.isUndecided) return refuse(kPathUnsupported);
  mayHaveNoRoute = inTopology.isUndecided;
  // A channel without a source conflicts with nothing; only two different, non-empty sources are
  // refused.
  if (haveDifferentSources(first, second)) return refuse(kPathSourceConflict);
  if (first.isRoutingChannel() || second.isRoutingChannel()) return refuse(kPathChannelReservedForRouting);
  // Either channel may be the common, so both orders are asked.
  if (isMuxCommonBusy(a, b, status) || isMuxCommonBusy(b, a, status)) return refuse(kPathResourceInUse);

  tSearchResult found = searchShortestRoute(a, b, status);
  if (!found.route.empty()) return answer(kPathAvailable, std::move(found.route));
  // Unlike refuse, this keeps the action and lets the query go on unless a failure is recorded.
  capability = kPathResourceInUse;
  if (found.isUndecided || mayHaveNoRoute) kPathSearchGaveUp.record(describePair(a, b), status);
  return status.isNotFatal();
}

}  // namespace nRELVO100::nRouting
