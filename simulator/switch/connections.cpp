#include "simulator/switch/connections.h"

#include <algorithm>

namespace nSimulator {
namespace {

tNames namesOf(const std::vector<u32>& route, const tConnectionStateMatrix& matrix) {
  tNames names;
  for (const u32 index : route) names.push_back(matrix.getChannelNames()[index]);
  return names;
}

void addRoute(const tNames& route, tConnectionStateMatrix& matrix, tSwitchChannels& channels, tStatus2& status) {
  for (std::size_t i = 1; i < route.size(); ++i) {
    matrix.setHopClosed(route[i - 1], route[i]);
    tSwitchChannelData& entered = channels.getSwitchChannelDataRef(route[i], status);
    if (status.isNotFatal() && i + 1 < route.size()) entered.routingOwner = route[i - 1];
  }
  if (!route.empty()) matrix.setJoinedByPath(route.front(), route.back());
  matrix.addPath(route, status);
}

bool staysConnected(const tName& a, const tName& b, const tSwitchState& state, tHardware& hardware, tStatus2& status) {
  const auto isDone = [&](const tRelayAction& action) {
    const u32 id = state.getRelayNamesAndIDRef(status).getRelayInformationRef(action.relayName, status).relayID;
    const tRelay* const relay = hardware.findRelay(id);
    return relay && relay->isClosed == (action.type == tAction::kCloseRelay);
  };

  // A pair that takes no relays has no lists, which is a failure of these two.
  tStatus2 lookup;
  const tRelayActionsForDirectConnection& lists = state.getRelayActionsForDirectConnectionRef(status);
  const tRelayActions& connecting = lists.getRelayActionsForConnect(a, b, lookup);
  const tRelayActions& disconnecting = lists.getRelayActionsForDisconnect(a, b, lookup);
  if (lookup.getCode() != kStatusCannotHandle) status.merge(lookup);
  return lookup.isNotFatal() && std::ranges::all_of(connecting, isDone) && std::ranges::all_of(disconnecting, isDone);
}

}  // namespace

void setRoutes(tSwitchState& state, const tConnectionStateMatrix& blank, const tConnectionLists& routes,
               tStatus2& status) {
  if (status.isFatal()) return;
  tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
  tSwitchChannels& channels = state.getSwitchChannelsRef(status);
  matrix = tConnectionStateMatrix(blank);

  tNames sources;
  for (const tName& name : matrix.getChannelNames()) {
    tSwitchChannelData& channel = channels.getSwitchChannelDataRef(name, status);
    if (status.isFatal()) return;
    channel.routingOwner.clear();
    channel.usage == nQVTQXA100::kChannelSource ? sources.push_back(channel.sourceName) : channel.sourceName.clear();
  }
  for (const std::vector<u32>& route : routes) addRoute(namesOf(route, matrix), matrix, channels, status);
  for (const tName& source : sources) channels.propagateSourceName(source, source, matrix, status);
}

tConnectionStateMatrix makeBlankMatrix(const tSwitchState& state, tStatus2& status) {
  const tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
  tConnectionStateMatrix blank(matrix);
  for (const std::vector<u32>& route : matrix.getPaths()) blank.removePath(namesOf(route, matrix), status);
  for (u32 row = 0; row < blank.getChannelNames().size(); ++row) {
    for (u8& cell : blank.getRow(row)) cell &= tConnectionStateMatrix::kNoDirectConnection;
  }
  return blank;
}

tConnectionLists findLazyConnections(const tSwitchState& state, tHardware& hardware, tStatus2& status) {
  constexpr u8 kNotAnOpenHop = tConnectionStateMatrix::kNoDirectConnection | tConnectionStateMatrix::kHopClosed;
  const tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
  const tNames& names = matrix.getChannelNames();
  tConnectionLists pairs;
  for (u32 a = 0; a < names.size(); ++a) {
    const std::span<const u8> row = matrix.getRow(a);
    for (u32 b = a + 1; b < names.size(); ++b) {
      if (row[b] & kNotAnOpenHop) continue;
      if (staysConnected(names[a], names[b], state, hardware, status)) pairs.push_back({a, b});
    }
  }
  return pairs;
}

}  // namespace nSimulator
