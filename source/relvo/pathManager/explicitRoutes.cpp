#include <algorithm>

#include "relvo/pathManager/failures.h"
#include "relvo/pathManager/tRouter.h"

namespace nRELVO100::nRouting {
namespace {

// While it lives, the matrix reads as if the route had taken the hop from a to b: the hop is closed, b is marked, and a
// MUX that the hop belongs to is reserved. Afterwards every cell holds exactly what it held before.
class tTrialHop {
 public:
  tTrialHop(const tName& a, const tName& b, const tMUXList& muxList, tConnectionStateMatrix& matrix, tStatus2& status)
      : matrix(matrix), entered(b) {
    const tName* const common = muxList.isMUXInputChannelInList(b, a, status)   ? &b
                                : muxList.isMUXInputChannelInList(a, b, status) ? &a
                                                                                : nullptr;
    save(a, b);
    if (common) reserve(*common, muxList, status);
    matrix.setHopClosed(a, b);
    matrix.setVisited(b);
  }
  tTrialHop(const tTrialHop&) = delete;
  tTrialHop& operator=(const tTrialHop&) = delete;

  ~tTrialHop() {
    matrix.clearVisited(entered);
    for (const auto& [cell, held] : saved) *cell = held;
  }

 private:
  void save(const tName& a, const tName& b) {
    const auto i = matrix.findChannel(a);
    const auto j = matrix.findChannel(b);
    if (!i || !j) return;
    for (u8* const cell : {&matrix.getRow(*i)[*j], &matrix.getRow(*j)[*i]}) saved.emplace_back(cell, *cell);
  }

  void reserve(const tName& common, const tMUXList& muxList, tStatus2& status) {
    tNames inputs;
    muxList.getMUXInputChannels(common, inputs, status);
    for (const tName& input : inputs) save(common, input);

    // The reservation overwrites whole cells, and some of them hold the marks of the channels passed so far.
    muxList.reserveMUXInputChannels(common, matrix, status);
    for (const auto& [cell, held] : saved) *cell |= held & tConnectionStateMatrix::kSearchMark;
  }

  tConnectionStateMatrix& matrix;
  const tName& entered;
  std::vector<std::pair<u8*, u8>> saved;
};

}  // namespace

void tRouter::connectExplicitRoute(const tNames& route, tRelayActions& output, tStatus2& status) {
  if (route.size() < 2) return kRouteTooShort.record(status);
  checkNewConnection(route.front(), route.back(), kRouteAlreadyConnected, status);
  validateExplicitRoute(route, 0, status);
  claimRoute(route, output, status);
}

// Checks the form of every hop from this one to the last, and on the way back their bus lines.
void tRouter::validateExplicitRoute(const tNames& route, std::size_t hop, tStatus2& status) {
  const tName& a = route[hop];
  const tName& b = route[hop + 1];
  const tSwitchChannelData& entered = dataOf(b, status);
  if (status.isFatal()) return;

  if (!matrix.isUnvisited(b)) return kChannelPassedTwice.record(describeChannel(b), status);
  if (a == b) return kHopToItself.record(describeChannel(a), status);
  if (matrix.isHopClosed(a, b)) return kHopAlreadyClosed.record(describePair(a, b), status);
  if (!matrix.isDirectConnectionPossible(a, b)) return kNoSuchHop.record(describePair(a, b), status);
  checkMuxEndpoints(a, b, status);

  if (hop + 2 < route.size()) {
    if (!entered.isRoutingChannel()) return kInnerChannelNotForRouting.record(describeChannel(b), status);
    if (!entered.routingOwner.empty()) return kInnerChannelOwned.record(describeChannel(b), status);
    const tTrialHop trial(a, b, muxList, matrix, status);
    validateExplicitRoute(route, hop + 1, status);
  }

  // A conflict that neither channel's own lines explain is left for the reservation to refuse.
  if (!isHopUsable(a, b, status)) {
    reportAnalogBusConflicts(a, status);
    reportAnalogBusConflicts(b, status);
  }
}

tDirection tRouter::disconnectExplicitRoute(const tNames& route, tRelayActions& output, tStatus2& status) {
  matchExistingRoute(route, status);
  return releaseRoute(route, output, status);
}

void tRouter::matchExistingRoute(const tNames& route, tStatus2& status) const {
  if (route.size() < 2) return kRouteTooShort.record(status);
  for (const tName& channel : route) requireChannel(channel, status);

  const tNames existing = getExistingRoute(route.front(), route.back(), status);
  if (existing.empty()) return kRouteNotRetraced.record(describePair(route.front(), route.back()), status);
  if (route != existing && !std::equal(route.begin(), route.end(), existing.rbegin(), existing.rend())) {
    kRouteMismatch.record(status);
  }
}

}  // namespace nRELVO100::nRouting
