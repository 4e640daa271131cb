#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "relvo/pathManager/failures.h"
#include "relvo/pathManager/tRouter.h"

namespace nRELVO100::nRouting {
namespace {

// Finds the route with the fewest hops and, of those, the first in the order of the channel table, under three rules:
// - A channel that has a hop to the target is left by that hop or, if the hop is not usable, not at all.
// - A MUX's common channel that was entered from one of its inputs is not left for another.
// - No channel is passed twice.
//
// The search is breadth first over steps, in the order taken. A step's successors are taken in the order of the
// table, so the steps of each length are in the order that decides between routes, and the first way to the target
// is the route. A step is a channel, whether it was entered from an input of its MUX (its state), and a set of watched
// channels behind it. The first two rules look at the state alone. The third is the costly one: a shortest way that
// keeps the other two passes a channel twice only in two states, as it could skip a loop between two steps of one
// state, and so only a MUX's common. The search therefore lets channels be passed twice until the way that it finds
// does that, then watches the channels that the way passed twice and runs again. Every route keeps the rules that a run
// checks, so the first way that passes no channel twice is the route. Each run watches another common, so there are at
// most as many runs as commons, and one more.
//
// A step carries the watched channels behind it that it could still get back to: a watched channel that no way from
// the step's state can reach again is dropped, which a one-way valve (a common passed from an input, whose hop to the
// target is held) does to all that lies behind it. A step is not taken when an earlier one in its state carries
// nothing, or the same set: whatever could follow it could follow the earlier step, which is as short and comes first.
//
// No method decides even whether a route exists in time polynomial in the size of every topology, unless P = NP. A
// valve lets a route through one way only. Two commons p and q with a hop between them, the inputs of p being u1 and
// w2 and those of q being u2 and w1, let a route cross from u1 to w1 by p and q, or from u2 to w2 by q and p, but not
// both, and neither from u1 to w2 nor from u2 to w1. With valves before u1, u2 and after w1, w2, such crossings make a
// switch that a route passes by taking a lane for each variable of a formula in conjunctive form and then a lane for a
// literal of each clause, where the lane of a literal in a clause crosses the lane of every variable's value that makes
// it false: a route exists exactly when the formula can be satisfied.
//
// So the search keeps a budget: all its runs together take at most 2 (commons + 1) channels steps, where channels
// counts those of the matrix, and then it gives up. A step tests each of its channel's hops once, and watching a
// channel looks at each hop at most twice, so the work is at most of the order of (commons + 1) channels squared, and
// the reservation is asked about a hop once at most from each of its ends. The first run, which watches nothing, takes
// each state once at most: fewer than 2 channels steps, which is within the budget. A switch without MUX commons among
// its routing channels needs one run, since no way can pass a channel twice there, and so never reaches the budget.
template <typename tHopTest>
class tShortestRouteSearch {
 public:
  tShortestRouteSearch(const tConnectionStateMatrix& matrix, const tMUXList& muxList, tHopTest isUsable,
                       tStatus2& status)
      : matrix(matrix), muxList(muxList), isUsable(std::move(isUsable)), status(status) {}

  // The route may pass the channels of the table that the predicate admits, the two ends aside.
  template <typename tAdmits>
  tSearchResult find(const tName& from, const tName& to, const tSwitchChannelDataMap& table, tAdmits admits) {
    const auto fromIndex = matrix.findChannel(from);
    const auto toIndex = matrix.findChannel(to);
    if (!fromIndex || !toIndex) return {};

    u64 commons = 0;
    for (const auto& [name, data] : table) {
      if (!admits(data)) continue;
      const auto index = matrix.findChannel(name);
      if (!index || *index == *fromIndex || *index == *toIndex) continue;
      channels.push_back({&name, *index, muxList.isMUXCommonChannel(name, status) != 0});
      commons += channels.back().isMUXCommon;
    }
    innerCount = static_cast<u32>(channels.size());
    channels.push_back({&from, *fromIndex, false});
    target = {&to, *toIndex, false};
    budget = 2 * (commons + 1) * matrix.getChannelNames().size();

    while (spread()) {
      if (!watchRepeatedChannels()) return {routeFound()};
    }

    return {{}, isOverBudget};
  }

 private:
  static constexpr u32 kNone = UINT32_MAX;

  enum class tUse : u8 { kUnknown, kUsable, kUnusable };

  struct tChannel {
    const tName* name;
    u32 index;  // in the matrix
    bool isMUXCommon;
    bool isWatched = false;
    bool isListed = false;
    bool areInputsKnown = false;
    tUse toTarget = tUse::kUnknown;
    u32 firstHop = 0;  // its hops, in the order of the table
    u32 endHop = 0;
    u32 watch = kNone;             // its entry in canReturnTo, once it is watched
    std::vector<u32> inputs = {};  // of its MUX, as indices in the matrix, in ascending order
  };

  struct tHop {
    u32 to;  // a channel
    tUse use = tUse::kUnknown;
  };

  // A state is a channel and whether it was entered from an input of its MUX.
  struct tStep {
    u32 state;
    u32 previous;
    u32 watched;  // the set of watched channels behind it that it could get back to; 0 is the empty set
    bool isDeadEnd;
  };

  static u32 stateOf(u32 channel, bool enteredFromInput) { return 2 * channel + enteredFromInput; }
  static u32 channelOf(u32 state) { return state / 2; }
  static bool enteredFromInput(u32 state) { return state % 2; }
  static u64 keyOf(u32 set, u32 state) { return u64{set} << 32 | state; }
  static bool isHop(u8 cell) { return !(cell & tConnectionStateMatrix::kNoDirectConnection); }

  // True when it reaches the target, which it does from the last step. False too when it runs over the budget.
  bool spread() {
    steps.clear();
    reachedBare.assign(2 * channels.size(), false);
    reachedWith.clear();
    if (take(stateOf(innerCount, false), kNone, 0)) return true;

    for (u32 from = 0; from < steps.size(); ++from) {
      if (!steps[from].isDeadEnd && spreadFrom(from)) return true;
      if (isOverBudget || status.isFatal()) break;
    }
    return false;
  }

  // Usability is asked last: it is the costly test, and the one that the caller's reservation sees. It is asked once
  // for each hop and direction.
  bool spreadFrom(u32 from) {
    const tStep step = steps[from];
    tChannel& here = channels[channelOf(step.state)];
    listHops(here);
    for (u32 hop = here.firstHop; hop < here.endHop; ++hop) {
      tChannel& next = channels[hops[hop].to];
      if (enteredFromInput(step.state) && isInputOf(here, next.index)) continue;
      const u32 state = stateOf(hops[hop].to, isInputOf(next, here.index));
      if (reachedBare[state]) continue;
      if (next.isWatched && std::ranges::binary_search(sets[step.watched], hops[hop].to)) continue;
      const u32 watched = carried(step.watched, state);
      if (watched != 0 && reachedWith.contains(keyOf(watched, state))) continue;
      if (!isKnownUsable(hops[hop].use, here, next) || status.isFatal()) continue;
      if (take(state, from, watched)) return true;
      if (isOverBudget) return false;
    }
    return false;
  }

  // True when one more hop reaches the target.
  bool take(u32 state, u32 previous, u32 watched) {
    isOverBudget = ++stepsTaken > budget;
    if (isOverBudget) return false;
    tChannel& channel = channels[channelOf(state)];
    const bool isDeadEnd = seesTarget(channel, enteredFromInput(state));
    if (watched == 0) {
      reachedBare[state] = true;
    } else {
      reachedWith.insert(keyOf(watched, state));
    }
    steps.push_back({state, previous, watched, isDeadEnd});
    return isDeadEnd && isKnownUsable(channel.toTarget, channel, target) && status.isNotFatal();
  }

  bool seesTarget(tChannel& channel, bool isEnteredFromInput) {
    return isHop(matrix.getRow(channel.index)[target.index]) &&
           !(isEnteredFromInput && isInputOf(channel, target.index));
  }

  bool isKnownUsable(tUse& use, const tChannel& from, const tChannel& to) {
    if (use == tUse::kUnknown) use = isUsable(*from.name, *to.name) ? tUse::kUsable : tUse::kUnusable;
    return use == tUse::kUsable;
  }

  void listHops(tChannel& channel) {
    if (channel.isListed) return;
    channel.isListed = true;
    channel.firstHop = static_cast<u32>(hops.size());
    const std::span<const u8> cells = matrix.getRow(channel.index);
    for (u32 other = 0; other < innerCount; ++other) {
      if (isHop(cells[channels[other].index]) && &channels[other] != &channel) hops.push_back({other});
    }
    channel.endHop = static_cast<u32>(hops.size());
  }

  bool isInputOf(tChannel& common, u32 index) {
    if (!common.isMUXCommon) return false;
    if (!common.areInputsKnown) {
      common.areInputsKnown = true;
      tNames names;
      muxList.getMUXInputChannels(*common.name, names, status);
      for (const tName& name : names) {
        if (const auto input = matrix.findChannel(name)) common.inputs.push_back(*input);
      }
      std::ranges::sort(common.inputs);
    }
    return std::ranges::binary_search(common.inputs, index);
  }

  // The set that a step in the state carries after one that carried the given set.
  u32 carried(u32 set, u32 state) {
    const tChannel& next = channels[channelOf(state)];
    if (set == 0 && !next.isWatched) return 0;
    const auto [known, isNew] = carriedSets.try_emplace(keyOf(set, state), 0);
    if (!isNew) return known->second;

    std::vector<u32> kept;
    for (const u32 channel : sets[set]) {
      if (canReturnTo[channels[channel].watch][state]) kept.push_back(channel);
    }
    if (next.isWatched && canReturnTo[next.watch][state]) {
      kept.insert(std::ranges::upper_bound(kept, channelOf(state)), channelOf(state));
    }
    const auto [entry, isNewSet] = setIds.try_emplace(kept, static_cast<u32>(sets.size()));
    if (isNewSet) sets.push_back(std::move(kept));
    return known->second = entry->second;
  }

  // Watches the channels that the way to the last step passes twice. False when there are none.
  bool watchRepeatedChannels() {
    std::vector<bool> passed(channels.size());
    bool watchesMore = false;
    for (u32 i = static_cast<u32>(steps.size()) - 1; i != kNone; i = steps[i].previous) {
      tChannel& channel = channels[channelOf(steps[i].state)];
      if (passed[channelOf(steps[i].state)] && !channel.isWatched) {
        watch(channel);
        watchesMore = true;
      }
      passed[channelOf(steps[i].state)] = true;
    }
    carriedSets.clear();
    return watchesMore;
  }

  // Marks the states from which a way of one hop or more reaches the channel, as far as the matrix and the MUXes
  // tell. The matrix keeps its cells in pairs, so a channel's hops lead to the channels that have hops to it.
  void watch(tChannel& channel) {
    channel.isWatched = true;
    channel.watch = static_cast<u32>(canReturnTo.size());
    std::vector<bool>& marks = canReturnTo.emplace_back(2 * channels.size());
    const u32 self = static_cast<u32>(&channel - channels.data());
    std::vector<u32> queue{stateOf(self, false), stateOf(self, true)};
    for (std::size_t head = 0; head < queue.size(); ++head) {
      tChannel& here = channels[channelOf(queue[head])];
      listHops(here);
      for (u32 hop = here.firstHop; hop < here.endHop; ++hop) {
        tChannel& before = channels[hops[hop].to];
        if (isInputOf(here, before.index) != enteredFromInput(queue[head])) continue;
        for (const bool wasEnteredFromInput : {false, true}) {
          const u32 state = stateOf(hops[hop].to, wasEnteredFromInput);
          if (marks[state] || (wasEnteredFromInput && !before.isMUXCommon)) continue;
          if (wasEnteredFromInput && isInputOf(before, here.index)) continue;
          if (seesTarget(before, wasEnteredFromInput)) continue;
          marks[state] = true;
          if (hops[hop].to != self) queue.push_back(state);
        }
      }
    }
  }

  tNames routeFound() const {
    tNames route{*target.name};
    for (u32 i = static_cast<u32>(steps.size()) - 1; i != kNone; i = steps[i].previous) {
      route.push_back(*channels[channelOf(steps[i].state)].name);
    }
    std::reverse(route.begin(), route.end());
    return route;
  }

  const tConnectionStateMatrix& matrix;
  const tMUXList& muxList;
  tHopTest isUsable;
  tStatus2& status;

  std::vector<tChannel> channels;  // those that the route may pass, in the order of the table, and then the start
  u32 innerCount = 0;
  tChannel target{};
  std::vector<tHop> hops;
  std::vector<std::vector<bool>> canReturnTo;  // by state, for each watched channel

  std::vector<std::vector<u32>> sets{{}};  // of watched channels, each in ascending order
  std::map<std::vector<u32>, u32> setIds{{{}, 0}};
  std::unordered_map<u64, u32> carriedSets;

  std::vector<tStep> steps;  // in the order taken, which makes them the search's queue
  std::vector<bool> reachedBare;
  std::unordered_set<u64> reachedWith;

  u64 stepsTaken = 0;
  u64 budget = 0;
  bool isOverBudget = false;
};

template <typename tHopTest, typename tAdmits>
tSearchResult searchRoute(const tConnectionStateMatrix& matrix, const tMUXList& muxList, const tName& a, const tName& b,
                          const tSwitchChannelDataMap& table, tHopTest isUsable, tAdmits admits, tStatus2& status) {
  return tShortestRouteSearch<tHopTest>(matrix, muxList, std::move(isUsable), status).find(a, b, table, admits);
}

}  // namespace

// In the topology: owners and bus lines are not looked at.
tSearchResult tRouter::routeExists(const tName& a, const tName& b, tStatus2& status) const {
  const auto isUsable = [](const tName&, const tName&) { return true; };
  const auto isForRouting = [](const tSwitchChannelData& data) { return data.isRoutingChannel(); };
  return searchRoute(matrix, muxList, a, b, channels.getMapRef(status), isUsable, isForRouting, status);
}

tSearchResult tRouter::searchShortestRoute(const tName& a, const tName& b, tStatus2& status) const {
  const auto isUsable = [&](const tName& from, const tName& to) { return isHopUsable(from, to, status); };
  const auto isFree = [](const tSwitchChannelData& data) {
    return data.isRoutingChannel() && data.routingOwner.empty();
  };
  return searchRoute(matrix, muxList, a, b, channels.getMapRef(status), isUsable, isFree, status);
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
