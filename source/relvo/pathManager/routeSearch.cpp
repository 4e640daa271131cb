#include <algorithm>
#include <functional>

#include "relvo/pathManager/failures.h"
#include "relvo/pathManager/tRouter.h"

namespace nRELVO100::nRouting {
namespace {

// Finds the route with the fewest hops and, of those, the first in the order of the channel table, under three rules:
// - A channel that has a hop to the target is left by that hop or, if the hop is not usable, not at all.
// - A MUX's common channel that was entered from one of its inputs is not left for another.
// - No channel is passed twice.
//
// A breadth-first search that takes the channels in order meets that route first, and it only reads the matrix. It has
// to tell a common channel that was entered from an input from the same channel entered otherwise, though, and so may
// get round the second rule by coming back. When its route does that, it runs again and watches that channel: it then
// remembers, for each way of getting somewhere, which watched channels lie behind it. Few ever need watching, which is
// what keeps the search from trying every chain of channels.
class tShortestRouteSearch {
 public:
  using tHopTest = std::function<bool(const tName&, const tName&)>;

  tShortestRouteSearch(const tConnectionStateMatrix& matrix, const tMUXList& muxList, tHopTest isUsable,
                       tStatus2& status)
      : matrix(matrix), muxList(muxList), isUsable(std::move(isUsable)), status(status) {}

  // The route may pass the channels of the table that the predicate admits. Empty when there is none.
  template <typename tAdmits>
  tNames find(const tName& from, const tName& to, const tSwitchChannelDataMap& table, tAdmits admits) {
    const auto fromIndex = matrix.findChannel(from);
    const auto toIndex = matrix.findChannel(to);
    if (!fromIndex || !toIndex) return {};

    start = {&from, *fromIndex};
    target = {&to, *toIndex};
    for (const auto& [name, data] : table) {
      if (!admits(data)) continue;
      if (const auto index = matrix.findChannel(name)) {
        innerChannels.push_back({&name, *index, muxList.isMUXCommonChannel(name, status) != 0});
      }
    }

    while (spread()) {
      if (!watchRepeatedChannel()) return routeFound();
    }
    return {};
  }

 private:
  static constexpr std::size_t kNoStep = SIZE_MAX;

  struct tChannel {
    const tName* name = nullptr;
    u32 index = 0;  // in the matrix
    bool isMUXCommon = false;
    bool isWatched = false;
    std::size_t latestStep = kNoStep;
  };

  // One way of getting to a channel.
  struct tStep {
    tChannel* channel;
    std::size_t previous = kNoStep;
    std::size_t earlierAtChannel = kNoStep;
    bool enteredFromInput = false;
    bool isDeadEnd = false;
    std::vector<u32> watchedPassed = {};  // in ascending order
  };

  // True when it reaches the target, which it does from the last step.
  bool spread() {
    steps.clear();
    for (tChannel& channel : innerChannels) channel.latestStep = kNoStep;
    if (take({&start})) return true;

    for (std::size_t from = 0; from < steps.size(); ++from) {
      if (steps[from].isDeadEnd) continue;
      const std::span<const u8> cells = matrix.getRow(steps[from].channel->index);
      for (tChannel& next : innerChannels) {
        if (isHop(cells[next.index]) && tryHop(from, next)) return true;
      }
      if (status.isFatal()) break;
    }
    return false;
  }

  // Usability is asked last: it is the costly test, and the one that the caller's reservation sees.
  bool tryHop(std::size_t from, tChannel& next) {
    const tStep& origin = steps[from];
    if (isBarredByMUX(origin, next)) return false;

    tStep step{&next, from, next.latestStep, isInputOf(next, *origin.channel), false, origin.watchedPassed};
    if (next.isWatched) {
      const auto place = std::lower_bound(step.watchedPassed.begin(), step.watchedPassed.end(), next.index);
      if (place != step.watchedPassed.end() && *place == next.index) return false;
      step.watchedPassed.insert(place, next.index);
    }
    return opensNewWays(step) && isUsable(*origin.channel->name, *next.name) && take(std::move(step));
  }

  // Whatever could follow the step could also follow an earlier one that is as free, and would be preferred there.
  bool opensNewWays(const tStep& step) const {
    for (std::size_t i = step.earlierAtChannel; i != kNoStep; i = steps[i].earlierAtChannel) {
      const tStep& earlier = steps[i];
      if (earlier.enteredFromInput == step.enteredFromInput &&
          std::ranges::includes(step.watchedPassed, earlier.watchedPassed)) {
        return false;
      }
    }
    return true;
  }

  // True when one more hop reaches the target.
  bool take(tStep step) {
    tChannel& channel = *step.channel;
    step.isDeadEnd = isHop(matrix.getRow(channel.index)[target.index]) && !isBarredByMUX(step, target);
    channel.latestStep = steps.size();
    steps.push_back(std::move(step));
    return steps.back().isDeadEnd && isUsable(*channel.name, *target.name);
  }

  bool watchRepeatedChannel() {
    std::vector<bool> passed(matrix.getChannelNames().size());
    for (const tStep* step = &steps.back(); step->previous != kNoStep; step = &steps[step->previous]) {
      if (passed[step->channel->index]) return step->channel->isWatched = true;
      passed[step->channel->index] = true;
    }
    return false;
  }

  tNames routeFound() const {
    tNames route{*target.name};
    for (std::size_t i = steps.size() - 1; i != kNoStep; i = steps[i].previous) {
      route.push_back(*steps[i].channel->name);
    }
    std::reverse(route.begin(), route.end());
    return route;
  }

  static bool isHop(u8 cell) { return !(cell & tConnectionStateMatrix::kNoDirectConnection); }

  bool isInputOf(const tChannel& common, const tChannel& input) const {
    return common.isMUXCommon && muxList.isMUXInputChannelInList(*common.name, *input.name, status);
  }

  bool isBarredByMUX(const tStep& step, const tChannel& next) const {
    return step.enteredFromInput && isInputOf(*step.channel, next);
  }

  const tConnectionStateMatrix& matrix;
  const tMUXList& muxList;
  const tHopTest isUsable;
  tStatus2& status;

  tChannel start;
  tChannel target;
  std::vector<tChannel> innerChannels;  // in the order of the table
  std::vector<tStep> steps;             // in the order taken, which makes them the search's queue
};

}  // namespace

// In the topology: owners and bus lines are not looked at.
bool tRouter::routeExists(const tName& a, const tName& b, tStatus2& status) const {
  const auto isUsable = [](const tName&, const tName&) { return true; };
  const auto isForRouting = [](const tSwitchChannelData& data) { return data.isRoutingChannel(); };
  tShortestRouteSearch search(matrix, muxList, isUsable, status);
  return !search.find(a, b, channels.getMapRef(status), isForRouting).empty();
}

tNames tRouter::searchShortestRoute(const tName& a, const tName& b, tStatus2& status) const {
  const auto isUsable = [&](const tName& from, const tName& to) { return isHopUsable(from, to, status); };
  const auto isFree = [](const tSwitchChannelData& data) {
    return data.isRoutingChannel() && data.routingOwner.empty();
  };
  tShortestRouteSearch search(matrix, muxList, isUsable, status);
  return search.find(a, b, channels.getMapRef(status), isFree);
}

// A route through routing channels comes back from the end at which it was closed, which may be b.
tNames tRouter::getExistingRoute(const tName& a, const tName& b, tStatus2& status) const {
  if (!matrix.isJoinedByPath(a, b)) kNotJoined.record(describePair(a, b), status);
  if (status.isFatal()) return {};
  if (tNames route{a}; followExistingRoute(route, b, status)) return route;
  if (tNames route{b}; followExistingRoute(route, a, status)) return route;
  return {};
}

// Extends the route to the end, through channels that each name the one before as their owner. A channel has one owner,
// so only the first could be met again, and only in a damaged model.
bool tRouter::followExistingRoute(tNames& route, const tName& end, tStatus2& status) const {
  if (matrix.isHopClosed(route.back(), end)) {
    route.push_back(end);
    return true;
  }
  for (const auto& [name, data] : channels.getMapRef(status)) {
    if (data.routingOwner != route.back() || name == route.front() || !matrix.isHopClosed(route.back(), name)) continue;
    route.push_back(name);
    if (followExistingRoute(route, end, status)) return true;
    route.pop_back();
  }
  return false;
}

// Whether the two are a MUX's common channel and an input of it, and that MUX has a closed hop to any of its inputs.
bool tRouter::isMuxCommonBusy(const tName& common, const tName& input, tStatus2& status) const {
  if (!muxList.isMUXInputChannelInList(common, input, status)) return false;
  tNames inputs;
  muxList.getMUXInputChannels(common, inputs, status);
  return std::ranges::any_of(inputs, [&](const tName& other) { return matrix.isHopClosed(common, other); });
}

}  // namespace nRELVO100::nRouting
