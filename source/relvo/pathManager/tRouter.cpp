#include "relvo/pathManager/tRouter.h"

namespace nRELVO100::nRouting {

tRouter::tRouter(tSwitchState& state, iAnalogBusReservation& reservation, tStatus2& status)
    : matrix(state.getConnectionStateMatrixRef(status)),
      channels(state.getSwitchChannelsRef(status)),
      muxList(state.getMUXListRef(status)),
      directLists(state.getRelayActionsForDirectConnectionRef(status)),
      relays(state.getRelayNamesAndIDRef(status)),
      reservation(reservation) {}

const tSwitchChannelData& tRouter::dataOf(const tName& channel, tStatus2& status) const {
  return std::as_const(channels).getSwitchChannelDataRef(channel, status);
}

bool tRouter::examinePair(tTerminalAction& action, nQVTQXA100::tPathCapability& capability, tStatus2& status) const {
  using enum nQVTQXA100::tPathCapability;
  const tName& a = action.firstTerminal;
  const tName& b = action.secondTerminal;
  const tSwitchChannelData& first = dataOf(a, status);
  const tSwitchChannelData& second = dataOf(b, status);
  if (status.isFatal()) return false;

  const auto answer = [&](nQVTQXA100::tPathCapability result, tNames route) {
    capability = result;
    if (status.isNotFatal()) action = tTerminalAction(tAction::kConnectRoute, std::move(route));
    return result == kPathAvailable;
  };
  const auto refuse = [&](nQVTQXA100::tPathCapability reason) {
    capability = reason;
    if (status.isNotFatal()) action.clear(status);
    return false;
  };

  if (a == b) return refuse(kPathUnsupported);
  if (matrix.isJoinedByPath(a, b)) return answer(kPathAlreadyExists, getExistingRoute(a, b, status));
  const tSearchResult inTopology = routeExists(a, b, status);
  if (inTopology.route.empty() && !inTopology.isUndecided) return refuse(kPathUnsupported);
  if (haveDifferentSources(first, second)) return refuse(kPathSourceConflict);
  if (first.isRoutingChannel() || second.isRoutingChannel()) return refuse(kPathChannelReservedForRouting);
  if (isMuxCommonBusy(a, b, status) || isMuxCommonBusy(b, a, status)) return refuse(kPathResourceInUse);

  // A search that gives up answers as if every route were in use.
  tSearchResult found = searchShortestRoute(a, b, status);
  if (!found.route.empty()) return answer(kPathAvailable, std::move(found.route));
  capability = kPathResourceInUse;
  return true;
}

}  // namespace nRELVO100::nRouting
