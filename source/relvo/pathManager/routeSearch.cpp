#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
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
// So the search keeps a budget, which grows with the part of the switch that it has seen. Listing a channel's hops
// reads the channel's row of the matrix, as a breadth-first sweep of the matrix does once for each channel that it
// reaches. The sweep's cost of the rows read so far is weighed in cells: each cell, and kSweptCellsPerHop more for each
// hop among them, which the sweep takes into its queue. For each such cell the runs may test kRunTestsPerSweptCell
// hops, and for each cell read hold kRunBytesPerCell bytes of what they allocate, beyond a small allowance. So they
// take a fixed multiple of the time and memory of one sweep at most, on sparse rows as on dense ones, and what they do
// depends on nothing that they cannot reach: routes elsewhere, which hold other channels and commons, change neither
// their work nor their budget. On a small switch that multiple is less than the plain walk below may need, though
// the walk finishes in a millisecond, so the budget never falls below a floor of kTestsFloor hop tests and
// kBytesFloor bytes, which the counts reach as they reach the rest of the budget: whatever a call does is counted, not
// timed, and the same switch gets the same answer on any machine. The first run, which watches nothing, takes each
// state once at most and tests each hop twice at most, which is within the budget; so a switch without MUX commons
// among its routing channels never reaches it.
//
// Past the budget, the walk of the rules themselves takes over: depth first in the order of the table, the route's
// channels marked and a MUX reserved while the walk passes between its common and an input, with a bound that shrinks
// to the length of the route found last; it passes a channel only if the matrix leaves a way from there to the target
// within that bound. It often finishes at once where the runs would not, on a switch whose ways part and meet again
// many times, and it has a budget of kWalkTestsPerSweptCell hops of its own, with the same floor. So a search whose
// plain walk finishes within the floor answers as the rules do, and the search gives up only when both run out.
template <typename tHopTest>
class tShortestRouteSearch {
 public:
  tShortestRouteSearch(const tConnectionStateMatrix& matrix, const tMUXList& muxList, tHopTest isUsable,
                       tStatus2& status)
      : matrix(matrix), muxList(muxList), isUsable(std::move(isUsable)), status(status) {}

  // The route may pass the routing channels that the predicate admits, the two ends aside. Unless the shortest is
  // wanted, the route is any one that keeps the rules.
  template <typename tAdmits>
  tSearchResult find(const tName& from, const tName& to, const std::vector<tRoutingChannel>& candidates, tAdmits admits,
                     bool wantsShortest) {
    const auto fromIndex = matrix.findChannel(from);
    const auto toIndex = matrix.findChannel(to);
    if (!fromIndex || !toIndex) return {};

    channels.reserve(candidates.size() + 1);
    innerOf.assign(matrix.getChannelNames().size(), kNone);
    passable.assign(innerOf.size() / 8, 0);
    for (const tRoutingChannel& candidate : candidates) {
      if (!admits(*candidate.data) || candidate.index == *fromIndex || candidate.index == *toIndex) continue;
      innerOf[candidate.index] = static_cast<u32>(channels.size());
      if (candidate.index / 8 < passable.size()) passable[candidate.index / 8] |= kHopFlag << candidate.index % 8 * 8;
      channels.push_back({candidate.name, candidate.index, candidate.isMUXCommon});
    }
    innerCount = static_cast<u32>(channels.size());
    rowHops.resize(innerCount);
    channels.push_back({&from, *fromIndex, false});
    target = {&to, *toIndex, false};

    while (spread()) {
      const bool watchesMore = watchRepeatedChannels();
      if (isOverBudget) return walk(wantsShortest);
      if (!watchesMore) return {routeFound()};
    }
    return isOverBudget ? walk(wantsShortest) : tSearchResult{};
  }

 private:
  static constexpr u32 kNone = UINT32_MAX;

  // The budgets. A hop test costs some sixteen to twenty-five empty cells of a sweep, and a hop that the sweep meets
  // about three, so a test for each cell that the sweep weighs is some twentieth of a sweep on sparse rows and a
  // seventh on dense ones. Runs and walk together stay within some 100 sweeps on sparse rows, so that the two searches
  // of a query stay within 200; on dense rows the runs may test six hops a cell and the walk nine. A new entry of
  // carriedSets costs more than a test, by what carried() builds and looks up for it, and a hop that watch() follows
  // less.
  static constexpr u64 kSweptCellsPerHop = 2;
  static constexpr u64 kRunTestsPerSweptCell = 2;
  static constexpr u64 kRunBytesPerCell = 8;
  static constexpr u64 kWalkTestsPerSweptCell = 3;
  static constexpr u64 kTestsPerCarriedSet = 8;
  static constexpr u64 kTestsAllowed = 1024;
  static constexpr u64 kBytesAllowed = u64{1} << 20;
  // The floor: some ten to twenty milliseconds of hop tests for the runs, and as many for the walk, and the memory that
  // goes with them at the rate of the budgets above, which allow eight bytes a cell for two tests a cell and more.
  static constexpr u64 kTestsFloor = u64{1} << 20;
  static constexpr u64 kBytesFloor = 4 * kTestsFloor;

  // What an entry of a hashed or ordered container takes beyond its value, on the high side.
  static constexpr u64 kNodeBytes = 48;

  enum class tUse : u8 { kUnknown, kUsable, kUnusable };

  struct tChannel {
    const tName* name;
    u32 index;  // in the matrix
    bool isMUXCommon;
    bool isWatched = false;
    bool isListed = false;
    bool areInputsKnown = false;
    tUse toTarget = tUse::kUnknown;
    tUse hopToTarget = tUse::kUnknown;  // whether it has one, read once from the target's column
    u32 watch = kNone;                  // its entry in canReturnTo, once it is watched
    std::span<u32> hops = {};           // to channels, in the order of the table, in hopBlocks
    tUse* uses = nullptr;               // of each hop, after them
    std::vector<u32> inputs = {};       // of its MUX, as indices in the matrix, in ascending order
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

  // A row is read eight cells at a time, the first in the lowest byte, and most of them are no hops.
  static_assert(std::endian::native == std::endian::little);
  static constexpr u64 kHopFlag = tConnectionStateMatrix::kNoDirectConnection;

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

  // Usability is asked last: it is the costly test, and the one that the caller's reservation sees.
  bool spreadFrom(u32 from) {
    const tStep step = steps[from];
    tChannel& here = channels[channelOf(step.state)];
    if (!listHops(here)) return false;
    for (u32 hop = 0; hop < here.hops.size(); ++hop) {
      if (!spend(1)) return false;
      const u32 to = here.hops[hop];
      tChannel& next = channels[to];
      if (enteredFromInput(step.state) && isInputOf(here, next.index)) continue;
      const u32 state = stateOf(to, isInputOf(next, here.index));
      if (reachedBare[state]) continue;
      if (next.isWatched && std::ranges::binary_search(sets[step.watched], to)) continue;
      const u32 watched = carried(step.watched, state);
      if (isOverBudget) return false;
      if (watched != 0 && reachedWith.contains(keyOf(watched, state))) continue;
      if (!isUsableHop(here, hop, next) || status.isFatal()) continue;
      if (take(state, from, watched)) return true;
      if (isOverBudget) return false;
    }
    return false;
  }

  // True when one more hop reaches the target.
  bool take(u32 state, u32 previous, u32 watched) {
    tChannel& channel = channels[channelOf(state)];
    const bool isDeadEnd = seesTarget(channel, enteredFromInput(state));
    if (!makeRoom(steps)) return false;
    if (watched == 0) {
      reachedBare[state] = true;
    } else {
      if (!hasRoomForOneMore(reachedWith)) return false;
      reachedWith.insert(keyOf(watched, state));
    }
    steps.push_back({state, previous, watched, isDeadEnd});
    if (!holdsWithinBudget()) return false;
    return isDeadEnd && isKnownUsable(channel.toTarget, channel, target) && status.isNotFatal();
  }

  bool hasHopToTarget(tChannel& channel) {
    if (channel.hopToTarget == tUse::kUnknown) {
      channel.hopToTarget = isHop(matrix.getRow(channel.index)[target.index]) ? tUse::kUsable : tUse::kUnusable;
    }
    return channel.hopToTarget == tUse::kUsable;
  }

  bool seesTarget(tChannel& channel, bool isEnteredFromInput) {
    return hasHopToTarget(channel) && !(isEnteredFromInput && isInputOf(channel, target.index));
  }

  // A hop is usable from both of its ends or from neither, since the reservation is asked about the same lines in the
  // same mode. So it is asked once for each hop.
  bool isUsableHop(tChannel& here, u32 hop, const tChannel& next) {
    tUse& use = here.uses[hop];
    if (use == tUse::kUnknown && next.isListed) {
      const u32 self = static_cast<u32>(&here - channels.data());
      const auto back = std::ranges::lower_bound(next.hops, self);
      if (back != next.hops.end() && *back == self) use = next.uses[back - next.hops.begin()];
    }
    return isKnownUsable(use, here, next);
  }

  bool isKnownUsable(tUse& use, const tChannel& from, const tChannel& to) {
    if (use == tUse::kUnknown) use = isUsable(*from.name, *to.name) ? tUse::kUsable : tUse::kUnusable;
    return use == tUse::kUsable;
  }

  // Reads the channel's row of the matrix, once, and lets the budgets grow by what that row would cost a sweep. False,
  // with the channel left unlisted, when its hops would not fit in the budget.
  bool listHops(tChannel& channel) {
    if (channel.isListed) return true;
    const std::span<const u8> cells = matrix.getRow(channel.index);
    const u32 self = static_cast<u32>(&channel - channels.data());
    u32 count = 0;
    const auto add = [&](u32 cell) {
      if (innerOf[cell] != kNone && innerOf[cell] != self) rowHops[count++] = innerOf[cell];
    };
    u32 word = 0;
    for (; word < passable.size(); ++word) {
      u64 eight;
      std::memcpy(&eight, cells.data() + 8 * word, sizeof eight);
      for (u64 hops = ~eight & passable[word]; hops != 0; hops &= hops - 1) add(8 * word + std::countr_zero(hops) / 8);
    }
    for (u32 cell = 8 * word; cell < cells.size(); ++cell) {
      if (isHop(cells[cell])) add(cell);
    }

    // The row is in the matrix's order, and the hops go in the table's. Where sorting them would cost more than a walk
    // over the channels in the table's order, the walk lists them again.
    if (!std::is_sorted(rowHops.begin(), rowHops.begin() + count)) {
      if (u64{count} * std::bit_width(count) < innerCount) {
        std::sort(rowHops.begin(), rowHops.begin() + count);
      } else {
        count = 0;
        for (u32 other = 0; other < innerCount; ++other) {
          if (other != self && isHop(cells[channels[other].index])) rowHops[count++] = other;
        }
      }
    }
    // A row takes one piece of a block: the hops, then their uses, up to the next word.
    const std::size_t bytes = (count * (sizeof(u32) + sizeof(tUse)) + sizeof(u32) - 1) / sizeof(u32) * sizeof(u32);
    const bool needsBlock = bytes > blockRoom;
    const std::size_t blockBytes = std::max(bytes, kBlockBytes);
    if (!holdsWithinBudget(needsBlock ? blockBytes + sizeof(void*) : 0, cells.size())) return false;
    if (needsBlock) {
      hopBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(blockBytes));
      blockFree = hopBlocks.back().get();
      blockRoom = blockBytes;
      hopBytes += blockBytes;
    }
    channel.hops = {reinterpret_cast<u32*>(blockFree), count};
    std::copy(rowHops.begin(), rowHops.begin() + count, channel.hops.begin());
    channel.uses = reinterpret_cast<tUse*>(blockFree + count * sizeof(u32));
    std::fill(channel.uses, channel.uses + count, tUse::kUnknown);
    blockFree += bytes;
    blockRoom -= bytes;
    channel.isListed = true;
    cellsRead += cells.size();
    hopsListed += count;
    return true;
  }

  bool isInputOf(tChannel& common, u32 index) {
    if (!common.isMUXCommon) return false;
    if (!common.areInputsKnown) {
      common.areInputsKnown = true;
      tNames names;
      muxList.getMUXInputChannels(*common.name, names, status);
      spend(names.size());
      common.inputs.reserve(names.size());
      for (const tName& name : names) {
        if (const auto input = matrix.findChannel(name)) common.inputs.push_back(*input);
      }
      std::ranges::sort(common.inputs);
      inputBytes += common.inputs.capacity() * sizeof(u32);
    }
    return std::ranges::binary_search(common.inputs, index);
  }

  // The set that a step in the state carries after one that carried the given set.
  u32 carried(u32 set, u32 state) {
    const tChannel& next = channels[channelOf(state)];
    if (set == 0 && !next.isWatched) return 0;
    if (const auto known = carriedSets.find(keyOf(set, state)); known != carriedSets.end()) return known->second;
    if (!hasRoomForOneMore(carriedSets) || !makeRoom(sets)) return 0;
    const auto known = carriedSets.try_emplace(keyOf(set, state), 0).first;

    // A new entry costs an allocation and two insertions into hashed tables, and a lookup among the sets that compares
    // elements at each level of setIds.
    const u64 size = sets[set].size() + 1;
    if (!spend(kTestsPerCarriedSet + size + std::bit_width(sets.size()) * (1 + size / 4))) return 0;
    std::vector<u32> kept;
    for (const u32 channel : sets[set]) {
      if (canReturnTo[channels[channel].watch][state]) kept.push_back(channel);
    }
    if (next.isWatched && canReturnTo[next.watch][state]) {
      kept.insert(std::ranges::upper_bound(kept, channelOf(state)), channelOf(state));
    }
    const auto [entry, isNewSet] = setIds.try_emplace(kept, static_cast<u32>(sets.size()));
    if (isNewSet) {
      setBytes += 2 * kept.capacity() * sizeof(u32) + sizeof kept + kNodeBytes;
      sets.push_back(std::move(kept));
    }
    return known->second = entry->second;
  }

  // Watches the channels that the way to the last step passes twice. False when there are none.
  bool watchRepeatedChannels() {
    spend(steps.size());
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
    // Its marks, and a queue that holds each state once at most.
    const u64 markBytes = (2 * channels.size() + 63) / 64 * sizeof(u64);
    const u64 queueBytes = watchQueue.capacity() == 0 ? 2 * channels.size() * sizeof(u32) : 0;
    if (!makeRoom(canReturnTo) || !holdsWithinBudget(markBytes + queueBytes)) return;
    channel.isWatched = true;
    channel.watch = static_cast<u32>(canReturnTo.size());
    std::vector<bool>& marks = canReturnTo.emplace_back(2 * channels.size());
    watchBytes += marks.capacity() / 8;
    watchQueue.reserve(2 * channels.size());
    const u32 self = static_cast<u32>(&channel - channels.data());
    watchQueue.assign({stateOf(self, false), stateOf(self, true)});
    for (std::size_t head = 0; head < watchQueue.size() && holdsWithinBudget(); ++head) {
      const u32 queued = watchQueue[head];
      tChannel& here = channels[channelOf(queued)];
      if (!listHops(here) || !spend((here.hops.size() + 3) / 4)) return;
      for (const u32 to : here.hops) {
        tChannel& before = channels[to];
        if (isInputOf(here, before.index) != enteredFromInput(queued)) continue;
        for (const bool wasEnteredFromInput : {false, true}) {
          const u32 state = stateOf(to, wasEnteredFromInput);
          if (marks[state] || (wasEnteredFromInput && !before.isMUXCommon)) continue;
          if (wasEnteredFromInput && isInputOf(before, here.index)) continue;
          if (seesTarget(before, wasEnteredFromInput)) continue;
          marks[state] = true;
          if (to != self) watchQueue.push_back(state);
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

  // Counts hop tests, and tells whether the budget still holds.
  bool spend(u64 tests) {
    testsMade += tests;
    if (testsMade >
        std::max(testsPerSweptCell * (cellsRead + kSweptCellsPerHop * hopsListed) + kTestsAllowed, kTestsFloor)) {
      isOverBudget = true;
    }
    return !isOverBudget;
  }

  // Weighs what the search has allocated, with so many bytes and cells more, and tells whether the budget still holds.
  // Left out, as a sweep's own tables are, is what was laid out for the channels before the first row was read: a few
  // words for each.
  bool holdsWithinBudget(u64 moreBytes = 0, u64 moreCells = 0) {
    const u64 bytes = hopBytes + bytesOf(hopBlocks) + inputBytes + bytesOf(steps) + reachedBare.capacity() / 8 +
                      (reachedWith.size() + carriedSets.size()) * kNodeBytes +
                      (reachedWith.bucket_count() + carriedSets.bucket_count()) * sizeof(void*) + bytesOf(sets) +
                      setBytes + bytesOf(canReturnTo) + watchBytes + bytesOf(watchQueue) + bytesOf(frames) +
                      bytesOf(distances) + isOnRoute.capacity() / 8 + bytesOf(reservations) + bytesOf(lastRoute);
    if (bytes + moreBytes > std::max(kRunBytesPerCell * (cellsRead + moreCells) + kBytesAllowed, kBytesFloor))
      isOverBudget = true;
    return !isOverBudget;
  }

  template <typename tVector>
  static u64 bytesOf(const tVector& vector) {
    return vector.capacity() * sizeof(typename tVector::value_type);
  }

  // Makes room for one more element where the budget allows the larger block, while the old one is still held.
  template <typename tVector>
  bool makeRoom(tVector& vector) {
    if (vector.size() < vector.capacity()) return true;
    const std::size_t grown = std::max<std::size_t>(2 * vector.capacity(), 16);
    if (!holdsWithinBudget(grown * sizeof(typename tVector::value_type))) return false;
    vector.reserve(grown);
    return true;
  }

  // Whether a hashed table has room for one more entry, with the larger bucket array that it may move to.
  template <typename tTable>
  bool hasRoomForOneMore(const tTable& table) {
    const bool grows = table.size() + 1 > table.bucket_count() * table.max_load_factor();
    return holdsWithinBudget(kNodeBytes + (grows ? 2 * (table.bucket_count() + 1) * sizeof(void*) : 0));
  }

  // A frame of the walk: a channel of the route that it is trying, and how far it has come there.
  struct tFrame {
    u32 channel;
    u32 nextBound;    // for the channels after it, as the rules count: 0 for none
    u32 hop;          // the next of its hops to try
    u32 reservedMUX;  // the channel whose MUX the hop into it reserved, or kNone
    u32 depth = 0;    // of the last route found from it, in hops; 0 for none
  };

  static constexpr u32 kPending = kNone;

  // The rules' own walk, with a budget of its own. The tables of the runs are let go first, the hops and the answers
  // about them kept.
  tSearchResult walk(bool wantsShortest) {
    steps = {};
    reachedBare = {};
    reachedWith = {};
    carriedSets = {};
    sets = {};
    setIds = {};
    canReturnTo = {};
    watchQueue = {};
    setBytes = 0;
    watchBytes = 0;
    testsMade = 0;
    isOverBudget = false;
    testsPerSweptCell = kWalkTestsPerSweptCell;

    measureDistances();
    isOnRoute.assign(channels.size(), false);
    reservations.assign(channels.size(), 0);
    u32 returned = open(innerCount, 0, kNone);
    while (!frames.empty() && !isOverBudget && status.isNotFatal()) {
      tFrame& frame = frames.back();
      if (returned != kPending && returned != 0) {
        frame.depth = returned + 1;
        frame.nextBound = returned - 1;
      }
      const bool isDone = returned == 1 || (returned != kPending && returned != 0 && !wantsShortest);
      const u32 next = isDone ? kNone : nextCandidate(frame);
      if (next == kNone) {
        returned = frame.depth;
        close(frame);
        frames.pop_back();
        continue;
      }
      const u32 from = frame.channel;
      tChannel& a = channels[from];
      tChannel& c = channels[next];
      const u32 reservedMUX = isInputOf(c, a.index) ? next : isInputOf(a, c.index) ? from : kNone;
      returned = open(next, frame.nextBound, reservedMUX);
    }
    if (isOverBudget) return {{}, true};
    if (status.isFatal() || returned == 0) return {};

    tNames route;
    for (const u32 channel : lastRoute) route.push_back(*channels[channel].name);
    route.push_back(*target.name);
    return {route};
  }

  // For each channel that the start reaches, the fewest hops from it to the target if marks and reservations did not
  // count, or kNone. A route ends at a channel whose hop to the target is usable, and passes a channel with a hop to
  // the target only if its MUX can keep it from that hop. The walk passes a channel only if that leaves the route
  // within its bound, which keeps its answer and spares it the ways that could not end in time.
  void measureDistances() {
    std::vector<bool> isReached(channels.size());
    std::vector<u32> reached{innerCount};
    reached.reserve(channels.size());
    isReached[innerCount] = true;
    for (std::size_t head = 0; head < reached.size(); ++head) {
      tChannel& here = channels[reached[head]];
      if (!listHops(here)) return;
      for (const u32 to : here.hops) {
        if (!isReached[to]) reached.push_back(to);
        isReached[to] = true;
      }
    }

    distances.assign(channels.size(), kNone);
    std::vector<u32> queue;
    queue.reserve(reached.size());
    for (const u32 channel : reached) {
      tChannel& here = channels[channel];
      if (channel != innerCount && seesTarget(here, false) && isKnownUsable(here.toTarget, here, target)) {
        distances[channel] = 1;
        queue.push_back(channel);
      }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const tChannel& here = channels[queue[head]];
      for (const u32 to : here.hops) {
        tChannel& before = channels[to];
        if (distances[to] != kNone || (seesTarget(before, false) && !isInputOf(before, target.index))) continue;
        distances[to] = distances[queue[head]] + 1;
        queue.push_back(to);
      }
    }
  }

  // The depth of the route that ends at the channel, 0 for none, or kPending when the channel's hops are to be tried.
  u32 open(u32 channel, u32 bound, u32 reservedMUX) {
    if (!spend(1)) return 0;
    tChannel& here = channels[channel];
    tFrame frame{channel, bound - 1, 0, reservedMUX};
    if (channel != innerCount) isOnRoute[channel] = true;
    if (reservedMUX != kNone) ++reservations[reservedMUX];

    const bool seesTargetNow = hasHopToTarget(here) && !(reservations[channel] != 0 && isInputOf(here, target.index));
    if (seesTargetNow || bound == 1) {
      const bool reaches = seesTargetNow && isKnownUsable(here.toTarget, here, target);
      if (reaches) {
        lastRoute.clear();
        for (const tFrame& before : frames) lastRoute.push_back(before.channel);
        lastRoute.push_back(channel);
      }
      close(frame);
      return reaches;
    }
    if (!listHops(here) || !makeRoom(frames)) {
      close(frame);
      return 0;
    }
    frames.push_back(frame);
    return kPending;
  }

  void close(const tFrame& frame) {
    if (frame.channel != innerCount) isOnRoute[frame.channel] = false;
    if (frame.reservedMUX != kNone) --reservations[frame.reservedMUX];
  }

  // The next channel that the walk may pass from the frame's, in the order and with the tests of the rules.
  u32 nextCandidate(tFrame& frame) {
    tChannel& here = channels[frame.channel];
    for (; frame.hop < here.hops.size(); ++frame.hop) {
      if (!spend(1) || status.isFatal()) return kNone;
      const u32 next = here.hops[frame.hop];
      if (distances[next] == kNone || distances[next] > frame.nextBound) continue;
      tChannel& there = channels[next];
      if (reservations[frame.channel] != 0 && isInputOf(here, there.index)) continue;
      if (reservations[next] != 0 && isInputOf(there, here.index)) continue;
      if (isOnRoute[next] || !isUsableHop(here, frame.hop, there)) continue;
      ++frame.hop;
      return next;
    }
    return kNone;
  }

  const tConnectionStateMatrix& matrix;
  const tMUXList& muxList;
  tHopTest isUsable;
  tStatus2& status;

  std::vector<tChannel> channels;  // those that the route may pass, in the order of the table, and then the start
  u32 innerCount = 0;
  std::vector<u32> innerOf;   // by place in the matrix: the channel that the route may pass there, or kNone
  std::vector<u64> passable;  // for each whole eight places of a row, kHopFlag in the byte of each such channel
  std::vector<u32> rowHops;   // room for the hops of one row
  // The listed rows' hops. A row goes into the last block if it fits, else into a new block of kBlockBytes or of its
  // own size if larger, so that little more is held than the rows need, in few allocations.
  static constexpr std::size_t kBlockBytes = 32768;
  std::vector<std::unique_ptr<std::byte[]>> hopBlocks;
  std::byte* blockFree = nullptr;
  std::size_t blockRoom = 0;  // in bytes
  tChannel target{};
  std::vector<std::vector<bool>> canReturnTo;  // by state, for each watched channel
  std::vector<u32> watchQueue;

  std::vector<std::vector<u32>> sets{{}};  // of watched channels, each in ascending order
  std::map<std::vector<u32>, u32> setIds{{{}, 0}};
  std::unordered_map<u64, u32> carriedSets;

  std::vector<tStep> steps;  // in the order taken, which makes them the search's queue
  std::vector<bool> reachedBare;
  std::unordered_set<u64> reachedWith;

  std::vector<tFrame> frames;  // of the walk, from the start
  std::vector<u32> distances;  // to the target, by channel
  std::vector<bool> isOnRoute;
  std::vector<u32> reservations;  // by channel, of its MUX
  std::vector<u32> lastRoute;     // found by the walk, without the target

  u64 cellsRead = 0;
  u64 hopsListed = 0;
  u64 testsPerSweptCell = kRunTestsPerSweptCell;
  u64 testsMade = 0;
  u64 hopBytes = 0;    // of hopBlocks
  u64 inputBytes = 0;  // of the MUXes' inputs
  u64 setBytes = 0;    // of the sets' elements, in sets and setIds, and the nodes of setIds
  u64 watchBytes = 0;  // of the marks in canReturnTo
  bool isOverBudget = false;
};

template <typename tHopTest, typename tAdmits>
tSearchResult searchRoute(const tConnectionStateMatrix& matrix, const tMUXList& muxList, const tName& a, const tName& b,
                          const std::vector<tRoutingChannel>& candidates, tHopTest isUsable, tAdmits admits,
                          bool wantsShortest, tStatus2& status) {
  return tShortestRouteSearch<tHopTest>(matrix, muxList, std::move(isUsable), status)
      .find(a, b, candidates, admits, wantsShortest);
}

}  // namespace

const std::vector<tRoutingChannel>& tRouter::getRoutingChannels(tStatus2& status) const {
  if (areRoutingChannelsListed) return routingChannels;
  routingChannels.clear();
  routingChannels.reserve(channels.getMapRef(status).size());
  std::size_t place = 0;
  for (const auto& [name, data] : channels.getMapRef(status)) {
    const std::size_t here = place++;
    if (!data.isRoutingChannel()) continue;
    if (const auto index = matrix.findChannelAt(here, name)) {
      routingChannels.push_back({&name, &data, *index, muxList.isMUXCommonChannel(name, status) != 0});
    }
  }
  areRoutingChannelsListed = status.isNotFatal();
  return routingChannels;
}

// In the topology: owners and bus lines are not looked at.
tSearchResult tRouter::routeExists(const tName& a, const tName& b, tStatus2& status) const {
  const auto isUsable = [](const tName&, const tName&) { return true; };
  const auto anyRoutingChannel = [](const tSwitchChannelData&) { return true; };
  return searchRoute(matrix, muxList, a, b, getRoutingChannels(status), isUsable, anyRoutingChannel, false, status);
}

tSearchResult tRouter::searchShortestRoute(const tName& a, const tName& b, tStatus2& status) const {
  const auto isUsable = [&](const tName& from, const tName& to) { return isHopUsable(from, to, status); };
  const auto isFree = [](const tSwitchChannelData& data) { return data.routingOwner.empty(); };
  return searchRoute(matrix, muxList, a, b, getRoutingChannels(status), isUsable, isFree, true, status);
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
