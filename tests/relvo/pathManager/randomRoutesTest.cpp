// The route search against a plain walk of every chain of channels, and long runs of requests, on seeded topologies.
#include <map>
#include <random>

#include "relvo/pathManager/routeFamilies.h"

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;

// The standard's distributions differ between libraries; its engines do not.
class tDice {
 public:
  explicit tDice(u32 seed) : engine(seed) {}

  u32 below(std::size_t count) { return static_cast<u32>(engine() % count); }
  bool chance(u32 percent) { return below(100) < percent; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }

 private:
  std::mt19937 engine;
};

const std::vector<std::string> kEnds{"c0", "c1", "c2", "c3", "c4"};

std::string randomTopology(tDice& dice) {
  std::vector<std::string> names = kEnds;
  for (u32 count = 2 + dice.below(8); count > 0; --count) names.push_back("r" + std::to_string(count));

  std::string text;
  std::map<std::string, std::vector<std::string>> neighbours;
  const u32 density = 15 + dice.below(30);
  for (std::size_t i = 0; i < names.size(); ++i) {
    append(text, names[i] + "-x");  // so that every channel is there
    for (std::size_t j = 0; j < i; ++j) {
      if (!dice.chance(i < kEnds.size() ? 10 : density)) continue;
      append(text, names[i] + '-' + names[j] + (dice.chance(30) ? ':' + std::to_string(dice.below(8)) : ""));
      neighbours[names[i]].push_back(names[j]);
      neighbours[names[j]].push_back(names[i]);
    }
  }

  const u32 muxShare = dice.below(90);
  for (const auto& [common, candidates] : neighbours) {
    std::string inputs;
    for (const std::string& input : candidates) {
      if (dice.chance(60)) append(inputs, input, ',');
    }
    if (!inputs.empty() && dice.chance(muxShare)) append(text, common + '<' + inputs);
  }
  for (const std::string& name : kEnds) {
    if (dice.chance(25)) append(text, '*' + name);
  }
  return text;
}

std::string randomPair(tDice& dice) {
  const std::string first = dice.pick(kEnds);
  return first + '-' + dice.pick(kEnds);
}

// Tries every chain of routing channels, depth first and with a shrinking bound, on copies of the matrix.
class tPlainWalk {
 public:
  explicit tPlainWalk(tSmallSwitch& model) : model(model) {}

  std::pair<tPathCapability, tNames> answer(const tName& a, const tName& b) {
    const tSwitchChannelData& first = model.data(a);
    const tSwitchChannelData& second = model.data(b);
    if (a == b || walk(model.matrix(), {a}, b, kNoBound, false).empty()) return {kPathUnsupported, {}};
    if (!first.sourceName.empty() && !second.sourceName.empty() && first.sourceName != second.sourceName) {
      return {kPathSourceConflict, {}};
    }
    if (first.isRoutingChannel() || second.isRoutingChannel()) return {kPathChannelReservedForRouting, {}};
    if (isBusy(a, b) || isBusy(b, a)) return {kPathResourceInUse, {}};
    const tNames route = walk(model.matrix(), {a}, b, kNoBound, true);
    return {route.empty() ? kPathResourceInUse : kPathAvailable, route};
  }

 private:
  static constexpr std::size_t kNoBound = 100'000;

  // The best way to finish the route with at most that many names in all.
  tNames walk(const tConnectionStateMatrix& matrix, tNames route, const tName& end, std::size_t bound,
              bool mustBeFree) {
    const tName here = route.back();
    if (matrix.isDirectConnectionPossible(here, end)) {
      route.push_back(end);
      return !mustBeFree || isUsable(here, end) ? route : tNames();
    }

    tNames best;
    for (const auto& [next, data] : model.channels().getMapRef(status)) {
      if (route.size() + 2 > bound) break;
      if (!data.isRoutingChannel() || !matrix.isDirectConnectionPossible(here, next)) continue;
      if (std::find(route.begin() + 1, route.end(), next) != route.end()) continue;
      if (mustBeFree && (!data.routingOwner.empty() || !isUsable(here, next))) continue;

      tConnectionStateMatrix reserved = matrix;
      if (isInput(next, here) || isInput(here, next)) {
        model.getMUXListRef(status).reserveMUXInputChannels(isInput(next, here) ? next : here, reserved, status);
      }
      tNames longer = route;
      longer.push_back(next);
      if (const tNames found = walk(reserved, longer, end, bound, mustBeFree); !found.empty()) {
        best = found;
        bound = best.size() - 1;
      }
    }
    return best;
  }

  bool isUsable(const tName& a, const tName& b) {
    const tRelayInformationMap& relays = model.getRelayNamesAndIDRef(status).getMapRef(status);
    const tRelayInformation& relay = *relays.find(relays.find(a + b) ? a + b : b + a);
    return relay.analogBusLines.empty() || model.reservation.answers[relay.analogBusLines[0]] == 0;
  }

  bool isInput(const tName& common, const tName& input) {
    return model.getMUXListRef(status).isMUXInputChannelInList(common, input, status);
  }

  bool isBusy(const tName& common, const tName& input) {
    return isInput(common, input) && std::ranges::any_of(model.matrix().getChannelNames(), [&](const tName& other) {
             return isInput(common, other) && model.matrix().isHopClosed(common, other);
           });
  }

  tSmallSwitch& model;
  tStatus2 status;
};

void holdSomeLines(tTestReservation& reservation, tDice& dice) {
  for (u32& answer : reservation.answers) answer = dice.chance(25) ? 1 + dice.below(2) : 0;
}

// The answer of findPath for a pair that is not joined, which must be that of the plain walk, and the route.
std::pair<tPathCapability, tNames> findPathAsThePlainWalk(tSmallSwitch& model, const std::string& pair) {
  tTerminalActions actions = terminalActions(pair);
  const auto expected = tPlainWalk(model).answer(actions[0].firstTerminal, actions[0].secondTerminal);
  tStatus2 status;
  tPathCapability capability{};
  tPathManager::findPath(actions, capability, model, model.reservation, status);
  EXPECT_OK(status);
  EXPECT_EQ(std::pair(capability, actions[0].routeTerminals), expected);
  return expected;
}

// A connect closes the route that findPath gave, or is refused for want of one, but never because the search gave up.
void connectAsFound(tSmallSwitch& model, const std::string& pair, const std::pair<tPathCapability, tNames>& found) {
  const tStatus2 status = model.request(pair);
  ASSERT_NE(status.getCode(), kStatusRouteSearchGaveUp);
  ASSERT_EQ(status.isNotFatal(), found.first == kPathAvailable);
  ASSERT_EQ(model.actions[0].routeTerminals, found.second);
}

TEST(RandomRoutes, AreThoseOfThePlainWalk) {
  std::map<tPathCapability, int> seen;
  for (u32 seed = 0; seed < 300; ++seed) {
    tDice dice(seed);
    const std::string topology = randomTopology(dice);
    SCOPED_TRACE(std::to_string(seed) + ": " + topology);
    tSmallSwitch model(topology);
    holdSomeLines(model.reservation, dice);

    for (int query = 0; query < 12; ++query) {
      const std::string pair = dice.chance(10) ? "r1-" + dice.pick(kEnds) : randomPair(dice);
      SCOPED_TRACE(pair);
      tTerminalActions actions = terminalActions(pair);
      if (model.matrix().isJoinedByPath(actions[0].firstTerminal, actions[0].secondTerminal)) continue;
      const auto found = findPathAsThePlainWalk(model, pair);
      ASSERT_FALSE(testing::Test::HasFailure());
      ++seen[found.first];
      if (dice.chance(20)) {
        ASSERT_NO_FATAL_FAILURE(connectAsFound(model, pair, found));
      }
    }
  }
  EXPECT_EQ(seen.size(), 5u);
}

// Of the families that grow without end, those small enough for the plain walk. Each pair is connected and
// disconnected again after the query.
TEST(RouteFamilies, AreRoutedAsByThePlainWalk) {
  std::vector<std::pair<std::string, std::vector<std::string>>> cases;
  for (int stages = 1; stages <= 4; ++stages) {
    for (const int branches : {2, 3}) {
      for (const bool hasFreeRoute : {false, true}) {
        cases.push_back({ladderTopology(stages, branches, hasFreeRoute), {"a-b", "b-a"}});
        cases.push_back({bypassedLadderTopology(stages, branches, hasFreeRoute), {"a-b", "b-a"}});
      }
    }
    cases.push_back({crossingsTopology(stages), {"a-b", "b-a"}});
  }
  cases.push_back({muxMatrixTopology(4, 12), {"c0-c3", "c3-c0", "c0-c1", "c2-c1"}});

  std::map<tPathCapability, int> seen;
  for (const auto& [topology, pairs] : cases) {
    SCOPED_TRACE(topology);
    tSmallSwitch model(topology);
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    for (const std::string& pair : pairs) {
      SCOPED_TRACE(pair);
      const auto found = findPathAsThePlainWalk(model, pair);
      ASSERT_NO_FATAL_FAILURE(connectAsFound(model, pair, found));
      if (found.first == kPathAvailable) {
        ASSERT_OK(model.request('~' + pair));
      }
      ++seen[found.first];
    }
  }
  // From b, every family but the matrix has a free route back through its valves.
  EXPECT_EQ(seen[kPathAvailable], 58);
  EXPECT_EQ(seen[kPathResourceInUse], 18);
}

// Stages in a row between a and b, smaller than those of routeFamilies.h. Hub rhi leads to two branches, each a MUX
// common rmiX whose inputs are the hub and b, and which has a hop to b: entered from the hub, it may not take that hop,
// and entered from anywhere else, it must. A way that passes the common twice gets back to it, and so to b, by a side
// channel; a valve rviX, a common whose inputs are rmiX and b and whose hop to b is held, leads on to the next hub and
// never back. The ladder's side channel is a spur rsiX, the bypassed ladder's a loop rpiX-rqiX, and the bypassed
// ladder has a chain rbi-rci beside the branches, as long as they are, that a way can take back to every stage before.
// Either way a route takes three hops a stage, and the last hub's hop to b is free or held.
std::string smallLadder(int stages, bool isBypassed, bool hasFreeRoute) {
  std::string text = "a-rh1";
  for (int stage = 1; stage <= stages; ++stage) {
    const std::string n = std::to_string(stage), hub = "rh" + n, next = "rh" + std::to_string(stage + 1);
    for (const char branch : {'a', 'b'}) {
      const std::string m = "rm" + n + branch, v = "rv" + n + branch;
      append(text, hub + '-' + m + ' ' + m + "-b " + m + '<' + hub + ",b");
      const std::string p = "rp" + n + branch, q = "rq" + n + branch;
      append(text, isBypassed ? m + '-' + p + ' ' + p + '-' + q + ' ' + q + '-' + m : m + "-rs" + n + branch);
      append(text, m + '-' + v + ' ' + v + "-b:7 " + v + '<' + m + ",b " + v + '-' + next);
    }
    if (isBypassed) append(text, hub + "-rb" + n + " rb" + n + "-rc" + n + " rc" + n + '-' + next);
  }
  return text + " rh" + std::to_string(stages + 1) + (hasFreeRoute ? "-b" : "-b:7");
}

// On these the runs of the search cannot keep up, and its plain walk needs more than a fixed multiple of a sweep of
// their small matrices, which was all that the search once allowed itself, but less than the floor of its budget. So
// each is answered exactly, as the plain walk of the rules answers it, and a connect without a free route is refused
// for want of one.
TEST(SmallSwitches, AreRoutedExactlyWhereThePlainWalkFinishesWithinTheFloor) {
  const struct {
    std::string topology;
    std::size_t channels;
    int stages;  // 0 for no ladder
  } cases[] = {
      {smallLadder(7, true, true), 80, 7},
      {smallLadder(10, false, true), 73, 10},
      {smallLadder(7, true, false), 80, 0},
      {smallLadder(10, false, false), 73, 0},
  };
  for (const auto& [topology, channels, stages] : cases) {
    SCOPED_TRACE(topology);
    tSmallSwitch model(topology);
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    ASSERT_EQ(model.matrix().getChannelNames().size(), channels);
    const auto found = findPathAsThePlainWalk(model, "a-b");
    ASSERT_FALSE(testing::Test::HasFailure());
    if (stages == 0) {
      EXPECT_EQ(found.first, kPathResourceInUse);
      EXPECT_THAT(model.request("a-b"), HasCode(kStatusNoRouteAvailable));
      continue;
    }
    // From a to the first hub, three hops a stage from hub to hub, and from the last hub to b.
    const tNames& route = found.second;
    ASSERT_EQ(route.size(), 3u * stages + 3);
    for (int stage = 1; stage <= stages + 1; ++stage) {
      EXPECT_EQ(route[3 * stage - 2], wide("rh" + std::to_string(stage)));
    }
    EXPECT_OK(model.request("a-b"));
    EXPECT_EQ(model.actions[0].routeTerminals, route);
  }
}

// 24 routing channels with two to seven hops each, every one of them a MUX common of two to eight inputs, on which the
// search once gave up. The only hop of c2 is to r10, which has c2 as an input, so a route from c2 leaves r10 for any
// hop but one to another input, and c3 is reached from r1 or r9, both of which have c3 as an input.
TEST(SmallSwitches, DenseWithMUXCommonsAreRoutedAsByThePlainWalk) {
  tSmallSwitch model(
      "r1-c3 r3-r1 r3-r2 r6-c0 r6-r3 r7-r1 r8-r1 r9-c3 r9-r1 r9-r3 r9-r7 r9-r8 r10-c2 r10-r2 r10-r8 r10-r9 r11-r4 "
      "r11-r5 r11-r6 r11-r9 r11-r10 r12-c1 r12-c4 r12-r4 r12-r6 r12-r7 r13-c1 r13-r6 r13-r7 r13-r8 r14-c4 r14-r2 "
      "r14-r6 r14-r11 r14-r12 r15-c1 r15-r2 r15-r4 r15-r8 r15-r14 r16-r7 r16-r8 r16-r12 r16-r15 r17-r5 r17-r11 "
      "r17-r12 r17-r13 r17-r14 r17-r15 r17-r16 r18-r5 r18-r10 r19-c1 r19-r7 r19-r13 r19-r15 r19-r17 r20-r4 r20-r6 "
      "r20-r9 r20-r11 r21-r2 r21-r12 r22-r2 r22-r14 r22-r15 r22-r20 r23-r2 r23-r3 r23-r6 r23-r7 r24-r2 r24-r5 "
      "r24-r9 r24-r15 r24-r17 r24-r18 r24-r19 r1<c3,r3,r7 r10<c2,r2,r9,r11,r18 r11<r4,r6,r9,r10,r14,r17,r20 "
      "r12<c1,r4,r7,r14,r16,r17,r21 r13<c1,r6,r7,r8,r17 r14<r6,r11,r12,r15,r22 r15<c1,r2,r8,r14,r16,r17,r19,r24 "
      "r16<r7,r12,r15,r17 r17<r5,r11,r13,r16,r19,r24 r18<r10,r24 r19<c1,r15,r17,r24 r2<r10,r23,r24 r20<r4,r6,r9 "
      "r21<r2,r12 r22<r2,r14,r15,r20 r23<r2,r3,r6,r7 r24<r2,r9,r17,r19 r3<r1,r6,r9,r23 r4<r12,r20 r5<r11,r17,r24 "
      "r6<c0,r14,r23 r7<r13,r16,r19,r23 r8<r1,r10,r13,r15 r9<c3,r1,r3,r7,r8,r10,r11,r24");
  const auto found = findPathAsThePlainWalk(model, "c2-c3");
  ASSERT_FALSE(testing::Test::HasFailure());
  EXPECT_EQ(found.first, kPathAvailable);
  ASSERT_GE(found.second.size(), 4u);
  EXPECT_EQ(found.second[1], u"r10");
  EXPECT_THAT(found.second[found.second.size() - 2], testing::AnyOf(u"r1", u"r9"));
  ASSERT_NO_FATAL_FAILURE(connectAsFound(model, "c2-c3", found));
}

bool canBeSatisfied(int variables, const std::vector<std::vector<int>>& clauses) {
  for (u32 values = 0; values < 1u << variables; ++values) {
    const auto isTrue = [&](int literal) { return bool(values >> (std::abs(literal) - 1) & 1) == (literal > 0); };
    if (std::ranges::all_of(clauses, [&](const auto& clause) { return std::ranges::any_of(clause, isTrue); })) {
      return true;
    }
  }
  return false;
}

int randomLiteral(tDice& dice, int variables) { return int(1 + dice.below(variables)) * (dice.chance(50) ? 1 : -1); }

// A route is free exactly when the formula can be satisfied, and the search does not give up.
void findPathAsTheFormula(tSmallSwitch& model, int variables, const std::vector<std::vector<int>>& clauses) {
  tStatus2 status;
  tTerminalActions actions = terminalActions("a-b");
  tPathCapability capability{};
  tPathManager::findPath(actions, capability, model, model.reservation, status);
  ASSERT_OK(status);
  ASSERT_EQ(capability, canBeSatisfied(variables, clauses) ? kPathAvailable : kPathResourceInUse);
}

// On switches of formulas this small the plain walk finishes, so findPath never gives up: a route is free exactly when
// the formula can be satisfied. On every eighth, the plain walk, slow as it is, gives the same route.
TEST(FormulaSwitches, RouteExactlyWhenTheirFormulaCanBeSatisfied) {
  int satisfiable = 0, unsatisfiable = 0;
  for (u32 seed = 0; seed < 160; ++seed) {
    tDice dice(seed);
    const int variables = 2 + int(dice.below(3));
    std::vector<std::vector<int>> clauses(2 + dice.below(5));
    for (std::vector<int>& clause : clauses) {
      for (u32 literals = 1 + dice.below(3); literals > 0; --literals) clause.push_back(randomLiteral(dice, variables));
    }
    const std::string topology = formulaTopology(variables, clauses);
    SCOPED_TRACE(std::to_string(seed) + ": " + topology);
    tSmallSwitch model(topology);
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    (canBeSatisfied(variables, clauses) ? satisfiable : unsatisfiable) += 1;

    if (seed % 8 == 0) findPathAsThePlainWalk(model, "a-b");
    ASSERT_NO_FATAL_FAILURE(findPathAsTheFormula(model, variables, clauses));
  }
  EXPECT_GT(satisfiable, 40);
  EXPECT_GT(unsatisfiable, 20);
}

// Formulas of four to six variables in up to 17 clauses of two or three literals. On some of their switches the runs of
// the search give up, and its plain walk finishes; on the odd one the walk too would take more than its share of 200
// sweeps, and the search gives up, but never answers wrongly.
TEST(FormulaSwitches, LargerRouteExactlyWhenTheirFormulaCanBeSatisfied) {
  int satisfiable = 0, gaveUp = 0;
  for (u32 seed = 0; seed < 32; ++seed) {
    tDice dice(seed);
    const int variables = 4 + int(dice.below(3));
    std::vector<std::vector<int>> clauses(2 * variables + dice.below(6));
    for (std::vector<int>& clause : clauses) {
      for (u32 literals = 2 + dice.below(2); literals > 0; --literals) clause.push_back(randomLiteral(dice, variables));
    }
    SCOPED_TRACE(seed);
    tSmallSwitch model(formulaTopology(variables, clauses));
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    satisfiable += canBeSatisfied(variables, clauses);
    tStatus2 status;
    tTerminalActions actions = terminalActions("a-b");
    tPathCapability capability{};
    tPathManager::findPath(actions, capability, model, model.reservation, status);
    if (status.getCode() == kStatusRouteSearchGaveUp) {
      ++gaveUp;
      EXPECT_EQ(capability, kPathResourceInUse);
      continue;
    }
    ASSERT_OK(status);
    ASSERT_EQ(capability, canBeSatisfied(variables, clauses) ? kPathAvailable : kPathResourceInUse);
  }
  EXPECT_LE(gaveUp, 2);
  EXPECT_GT(satisfiable, 15);
  EXPECT_GT(32 - satisfiable, 5);
}

std::vector<tNames> routesOf(tSmallSwitch& model) {
  std::vector<tNames> routes;
  for (const std::vector<u32>& path : model.matrix().getPaths()) {
    routes.emplace_back();
    for (const u32 index : path) routes.back().push_back(model.matrix().getChannelNames()[index]);
  }
  return routes;
}

std::string randomAction(tSmallSwitch& model, tDice& dice) {
  const std::vector<tNames> routes = routesOf(model);
  if (!routes.empty() && dice.chance(40)) {
    tNames route = dice.pick(routes);
    if (dice.chance(50)) std::reverse(route.begin(), route.end());
    return dice.chance(50) ? "~[" + textOf(route) + ']' : '~' + textOf(tNames{route.front(), route.back()});
  }
  if (dice.chance(70)) return randomPair(dice);

  // A stroll along hops, which may break any rule of an explicit route.
  tNames route{wide(dice.pick(kEnds))};
  for (int tries = 0; tries < 40 && (route.size() == 1 || route.back()[0] == 'r'); ++tries) {
    const tName& next = dice.pick<tName>(model.matrix().getChannelNames());
    if (next != u"x" && model.matrix().isDirectConnectionPossible(route.back(), next)) route.push_back(next);
  }
  return '[' + textOf(route) + ']';
}

// The relays that the relay actions have closed are those of the listed routes, and no routing channel is on two.
void checkRoutes(tSmallSwitch& model, const std::set<tName>& closedRelays) {
  std::set<tName> innerChannels;
  std::size_t hops = 0;
  for (const tNames& route : routesOf(model)) {
    for (std::size_t i = 1; i < route.size(); ++i, ++hops) {
      ASSERT_TRUE(closedRelays.contains(route[i - 1] + route[i]) || closedRelays.contains(route[i] + route[i - 1]));
      ASSERT_EQ(model.data(route[i]).sourceName, model.data(route[0]).sourceName);
      if (i + 1 == route.size()) continue;
      ASSERT_TRUE(innerChannels.insert(route[i]).second);
      ASSERT_EQ(model.data(route[i]).routingOwner, route[i - 1]);
    }
  }
  ASSERT_EQ(closedRelays.size(), hops);
}

TEST(RandomRequests, KeepTheModelTrueToTheRelays) {
  for (u32 seed = 0; seed < 40; ++seed) {
    tDice dice(seed);
    const std::string topology = randomTopology(dice);
    SCOPED_TRACE(topology);
    tSmallSwitch model(topology);
    holdSomeLines(model.reservation, dice);
    const std::string initial = connectionsOf(model, true);
    std::set<tName> closedRelays;

    for (int round = 0; round < 200; ++round) {
      std::string request;
      const u32 actionCount = 1 + dice.below(3);
      for (u32 count = actionCount; count > 0; --count) append(request, randomAction(model, dice));
      const std::string before = connectionsOf(model, true);
      SCOPED_TRACE(request + " after " + before);

      // Now and then the reservation refuses a line once, which may be part-way through a route. Only a request of one
      // action, since the undo of a longer one may need the line again.
      const std::string line = std::to_string(dice.below(tTestReservation::kLineCount));
      const bool refuses = actionCount == 1 && dice.chance(30);
      model.reservation.failsOnce = true;
      model.reservation.failingCall = !refuses ? "" : dice.chance(50) ? "reserve" + line + "/1" : "release" + line;
      const auto heldBefore = std::to_array(model.reservation.held);

      tStatus2 status;
      tPathCapability capability{};
      tTerminalActions query = terminalActions(randomPair(dice));
      tPathManager::findPath(query, capability, model, model.reservation, status);
      ASSERT_EQ(connectionsOf(model, true), before);

      if (const tStatus2 outcome = model.request(request); outcome.isFatal()) {
        ASSERT_NE(outcome.getCode(), kStatusRouteSearchGaveUp);
        ASSERT_EQ(connectionsOf(model, true), before);
        ASSERT_EQ(std::to_array(model.reservation.held), heldBefore);
      }
      model.reservation.failingCall.clear();
      for (const tRelayAction& action : model.relayActions) {
        ASSERT_TRUE(action.type == tAction::kCloseRelay ? closedRelays.insert(action.relayName).second
                                                        : closedRelays.erase(action.relayName) == 1);
      }
      ASSERT_NO_FATAL_FAILURE(checkRoutes(model, closedRelays));
    }

    for (const tNames& route : routesOf(model)) ASSERT_OK(model.request("~[" + textOf(route) + ']'));
    EXPECT_EQ(connectionsOf(model, true), initial);
    EXPECT_THAT(model.reservation.held, testing::Each(0));
  }
}

}  // namespace
}  // namespace nRELVO100
