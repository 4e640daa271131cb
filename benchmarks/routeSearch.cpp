#include <deque>
#include <map>

#include "frame/targets.h"
#include "relvo/pathManager/routeFamilies.h"
#include "relvo/pathManager/tPathManager.h"
#include "support/brannetStates.h"
#include "sweep.h"

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;

// On the first card and on the last.
const tName kFrom = u"c0";
const tName kTo = u"c131";

// Another device holds either every line or none.
class tFixedReservation : public iAnalogBusReservation {
 public:
  explicit tFixedReservation(u32 answer) : answer(answer) {}

  u32 needsReservationLock(tStatus2&) override { return 0; }
  void acquireReservationLock(tStatus2&) override {}
  void releaseReservationLock(tStatus2&) override {}
  void reserveAnalogBusLine(u32, u32, tStatus2&) override {}
  void releaseAnalogBusLine(u32, tStatus2&) override {}
  u32 checkAnalogBusLine(u32, u32, tStatus2&) override { return answer; }
  void releaseAllAnalogBusLines(tStatus2&) override {}

 private:
  u32 answer;
};

// Six 7323 cards whose rows and bus channels serve for routing, as do that many columns of the first card.
std::unique_ptr<tSwitchState> makeSwitch(std::size_t routingColumns) {
  tStatus2 status;
  std::unique_ptr<tSwitchState> state = readBrannetState(k7323ProductId, 6, status);
  require(status);

  const tConnectionStateMatrix& matrix = state->getConnectionStateMatrixRef(status);
  for (const tName& name : matrix.getChannelNames()) {
    tSwitchChannelData& data = state->getSwitchChannelsRef(status).getSwitchChannelDataRef(name, status);
    const bool isRoutingColumn = name.size() == 2 && name != kFrom && std::size_t(name[1] - u'0') <= routingColumns;
    if (data.reservedForRouting || data.shareable || isRoutingColumn) {
      data.setUsage(name, matrix, kChannelReservedForRouting, status);
    }
  }
  require(status);
  return state;
}

tSwitchState& switchWith(bool routingColumns) {
  static const std::unique_ptr<tSwitchState> kSwitches[] = {makeSwitch(0), makeSwitch(8)};
  return *kSwitches[routingColumns];
}

tTimeTarget::tWork findingPath(bool routingColumns, u32 lineAnswer, tPathCapability expected) {
  return [=](benchmark::State& state) {
    tSwitchState& model = switchWith(routingColumns);
    tFixedReservation reservation(lineAnswer);
    for (auto _ : state) {
      tStatus2 status;
      tTerminalActions actions{{tAction::kConnectPath, kFrom, kTo}};
      tPathCapability capability{};
      tPathManager::findPath(actions, capability, model, reservation, status);
      require(status);
      require(capability == expected, "the capability is as expected");
    }
  };
}

void searchingBreadthFirst(benchmark::State& state) {
  tStatus2 status;
  searchBreadthFirst(state, switchWith(false).getConnectionStateMatrixRef(status), kFrom, kTo, true);
}

const tTimeTarget kFreeRoute{"findPath across six 7323 cards against a breadth-first search", 2.5,
                             findingPath(false, iAnalogBusReservation::kLineUsable, kPathAvailable),
                             searchingBreadthFirst};

const tTimeTarget kNoFreeRoute{"findPath with eight routing columns and no free route against the same", 2.5,
                               findingPath(true, iAnalogBusReservation::kLineReserved, kPathResourceInUse),
                               searchingBreadthFirst};

// The families of routeFamilies.h, each switch made once. Line 7 is held.
tSmallSwitch& familyMember(const std::string& topology) {
  static std::map<std::string, std::unique_ptr<tSmallSwitch>> made;
  std::unique_ptr<tSmallSwitch>& model = made[topology];
  if (!model) {
    model = std::make_unique<tSmallSwitch>(topology);
    model->reservation.answers[7] = iAnalogBusReservation::kLineReserved;
  }
  return *model;
}

tTimeTarget::tWork findingPathIn(const std::string& topology, const char* pair, tPathCapability expected) {
  return [=](benchmark::State& state) {
    tSmallSwitch& model = familyMember(topology);
    for (auto _ : state) {
      tStatus2 status;
      tTerminalActions actions = terminalActions(pair);
      tPathCapability capability{};
      tPathManager::findPath(actions, capability, model, model.reservation, status);
      require(status);
      require(capability == expected, "the capability is as expected");
    }
  };
}

tTimeTarget::tWork refusingConnectIn(const std::string& topology, const char* pair) {
  return [=](benchmark::State& state) {
    tSmallSwitch& model = familyMember(topology);
    for (auto _ : state) require(model.request(pair).getCode() == kStatusNoRouteAvailable, "the connect is refused");
  };
}

// On a ladder, findPath answers 10431 or 10434, and a connect without a free route is refused.
struct tLadder {
  bool connects;
  int branches;
  bool hasFreeRoute;
};

const tLadder kLadders[] = {
    {false, 2, false}, {false, 2, true}, {false, 3, false}, {false, 3, true}, {true, 2, false}, {true, 3, false},
};

tTimeTarget::tWork workOn(const tLadder& ladder, int stages) {
  const std::string topology = ladderTopology(stages, ladder.branches, ladder.hasFreeRoute);
  if (ladder.connects) return refusingConnectIn(topology, "a-b");
  return findingPathIn(topology, "a-b", ladder.hasFreeRoute ? kPathAvailable : kPathResourceInUse);
}

std::string nameOf(const tLadder& ladder) {
  return std::string(ladder.connects ? "a refused connect" : "findPath") + " over stages of " +
         std::to_string(ladder.branches) + " branches" +
         (ladder.hasFreeRoute ? " with a free route at the far end" : "");
}

const std::deque<tTimeTarget> kLaddersScale = [] {
  std::deque<tTimeTarget> targets;
  for (const tLadder& ladder : kLadders) {
    targets.emplace_back(nameOf(ladder) + ", 14 against 7", 8, workOn(ladder, 14), workOn(ladder, 7));
  }
  return targets;
}();

const std::deque<tDurationTarget> kLaddersTake = [] {
  std::deque<tDurationTarget> targets;
  for (const tLadder& ladder : kLadders) targets.emplace_back(nameOf(ladder) + ", 14 of them", 50, workOn(ladder, 14));
  return targets;
}();

// A bypassed ladder of 8 stages, which takes the runs past a fixed multiple of a sweep of its matrix and its plain walk
// less than the floor of the budget. Its route takes one of the three ways across each stage, three hops from hub to
// hub, as the rules do: the search does not give up.
void findingPathOverTheFloor(benchmark::State& state) {
  constexpr int kStages = 8;
  tSmallSwitch& model = familyMember(bypassedLadderTopology(kStages, 2, true));
  for (auto _ : state) {
    tStatus2 status;
    tTerminalActions actions = terminalActions("a-b");
    tPathCapability capability{};
    tPathManager::findPath(actions, capability, model, model.reservation, status);
    require(status);
    require(capability == kPathAvailable, "a route is free");
    const tNames& route = actions[0].routeTerminals;
    require(route.size() == 3 * kStages + 3, "the route takes three hops a stage");
    for (int stage = 1; stage <= kStages + 1; ++stage) {
      require(route[3 * stage - 2] == tName(u"rh") + tName(nQVTQXS100::fromUTF8(std::to_string(stage))),
              "the route passes every hub");
    }
  }
}

const tDurationTarget kFloor{"findPath over a bypassed ladder of 8 stages, exact within the floor of the budget", 20,
                             findingPathOverTheFloor};

const std::string kMuxMatrix = muxMatrixTopology(16, 64);

void searchingMuxMatrixBreadthFirst(benchmark::State& state) {
  searchBreadthFirst(state, familyMember(kMuxMatrix).matrix(), u"c0", u"c55", false);
}

const tTimeTarget kMuxMatrixFindingPath{
    "findPath on a 16x64 matrix of MUX commons with no free route against a breadth-first search of all of it", 100,
    findingPathIn(kMuxMatrix, "c0-c55", kPathResourceInUse), searchingMuxMatrixBreadthFirst};

const tTimeTarget kMuxMatrixRefusingConnect{"a refused connect on the same against the same", 100,
                                            refusingConnectIn(kMuxMatrix, "c0-c55"), searchingMuxMatrixBreadthFirst};

// The formula switch of 20 variables in 60 clauses beside 2,000 routing channels that connect to nothing, whose rows
// are therefore mostly empty cells. The search may give up there, within its bound.
const std::string kSparseFormula = formulaTopology(20, seededClauses(20, 60, 1)) + ' ' + idleChannels(2000);

void findingPathOnTheSparseFormula(benchmark::State& state) {
  tSmallSwitch& model = familyMember(kSparseFormula);
  for (auto _ : state) {
    tStatus2 status;
    tTerminalActions actions = terminalActions("a-b");
    tPathCapability capability{};
    tPathManager::findPath(actions, capability, model, model.reservation, status);
    if (status.getCode() != kStatusRouteSearchGaveUp) require(status);
  }
}

void sweepingTheSparseFormula(benchmark::State& state) {
  searchBreadthFirst(state, familyMember(kSparseFormula).matrix(), u"a", u"b", false);
}

const tTimeTarget kSparseFindingPath{
    "findPath on a formula switch beside 2,000 idle routing channels, whose rows are sparse, against a sweep of it",
    200, findingPathOnTheSparseFormula, sweepingTheSparseFormula};

// MUX lists that name the inputs in other capitals than the channel table, outside ASCII, against lists that spell
// them as the table does but for an ASCII capital.
const tTimeTarget kSpelledChain{
    "findPath along 1,000 MUX commons whose lists spell their inputs in non-ASCII capitals against the same spelled "
    "as the table",
    1.5, findingPathIn(muxChainTopology(1000, "\u00e9", "\u00c9"), "a-b", kPathAvailable),
    findingPathIn(muxChainTopology(1000, "\u00e9", "\u00e9"), "a-b", kPathAvailable)};

// 1,200 routing channels with a hop in 95% of their pairs, and no free route: the search reads every row.
constexpr int kDenseChannels = 1200;

tHeapTarget::tBytes heapOfFindingPathOnTheDenseMatrix() {
  return [] {
    tSmallSwitch& model = familyMember(denseTopology(kDenseChannels, 95, 1));
    const auto findPath = [&] {
      tStatus2 status;
      tTerminalActions actions = terminalActions("a-b");
      tPathCapability capability{};
      tPathManager::findPath(actions, capability, model, model.reservation, status);
      require(status);
      require(capability == kPathResourceInUse, "the capability is as expected");
    };
    findPath();
    const std::ptrdiff_t before = heapInUse();
    resetHeapPeak();
    findPath();
    return heapPeak() - before;
  };
}

// Eight bytes for each cell of the rows that the search reads, which are all of them, and 1 MiB.
const tHeapTarget kDenseHeap{
    "the heap that findPath takes on 1,200 channels with 95% of their cells set, within its "
    "budget",
    std::ptrdiff_t{8} * (kDenseChannels + 2) * (kDenseChannels + 2) + (1 << 20), heapOfFindingPathOnTheDenseMatrix()};

}  // namespace
}  // namespace nRELVO100
