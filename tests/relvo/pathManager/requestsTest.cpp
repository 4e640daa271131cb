#include <chrono>

#include "relvo/pathManager/routeFamilies.h"
#include "support/allocations.h"
#include "support/machine.h"

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;

// In the channel table, the order is r4, r1, r3, r2.
struct tRouteCase {
  const char* topology;
  const char* before;
  const char* query;
  tPathCapability capability;
  const char* rewritten;
};

const tRouteCase kRouteCases[] = {
    {"a-b a-r1 r1-b", "", "a-b", kPathAvailable, "[a-b]"},
    {"a-r1 r1-r2 r2-b a-r3 r3-b", "", "a-b", kPathAvailable, "[a-r3-b]"},
    {"a-r2 r2-b a-r4 r4-b", "", "A-B", kPathAvailable, "[A-r4-B]"},
    {"a-r1 r1-b a-r2 r2-b c-r1", "c-b", "a-b", kPathAvailable, "[a-r2-b]"},
    {"a-r1 r1-b", "b-a", "a-b c-c", kPathAlreadyExists, "[b-r1-a] c-c"},
    {"a-b c-a", "", "a-b c-C a-b", kPathUnsupported, "[a-b] t0 a-b"},
    {"a-c c-b", "", "a-b", kPathUnsupported, "t0"},
    {"a-r1 r1-b c-r1", "c-b", "a-b", kPathResourceInUse, "a-b"},
    {"a-r1 r1-b c-r1 a-c", "c-b", "a-b a-c", kPathAvailable, "a-b [a-c]"},
    {"a-b b-c *a *c", "a-b", "b-c", kPathSourceConflict, "t0"},
    {"a-r1", "", "a-r1", kPathChannelReservedForRouting, "t0"},

    // Line 7 is held elsewhere. A channel whose hop to the target is not usable is a dead end.
    {"a-b:7 a-r1 r1-b", "", "a-b", kPathResourceInUse, "a-b"},
    {"a-r1 r1-b:7 r1-r2 r2-b", "", "a-b", kPathResourceInUse, "a-b"},
    {"a-r1:7 r1-b a-r2 r2-r1", "", "a-b", kPathAvailable, "[a-r2-r1-b]"},

    // A route does not pass a MUX from input to input, not even by coming back to it.
    {"m-a m-b m<a,b", "m-a", "b-m", kPathResourceInUse, "t0"},
    {"m-a m-b m<a,b c-d", "m-a", "b-m c-d", kPathResourceInUse, "t0 c-d"},  // a busy MUX common ends the query
    {"r1-a r1-b r1<a,b", "", "a-b", kPathUnsupported, "t0"},
    {"r1-a r1-b r1<a,b r1-r2 r2-r3 r3-r1", "", "a-b", kPathUnsupported, "t0"},
    {"r1-a r1-b r1<a,b r1-r2 a-r3 r3-r4 r4-r2", "", "a-b", kPathAvailable, "[a-r3-r4-r2-r1-b]"},
    {"m-a m-r1 r1-b m<a,r1", "m-a", "m-b", kPathAvailable, "[m-r1-b]"},
};

TEST(FindPath, TellsTheCapabilityAndChangesNothing) {
  for (const tRouteCase& test : kRouteCases) {
    SCOPED_TRACE(test.topology);
    tSmallSwitch model(test.topology);
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    ASSERT_OK(model.request(test.before));
    const std::string before = connectionsOf(model, true);

    tStatus2 status;
    tTerminalActions actions = terminalActions(test.query);
    tPathCapability capability{};
    tPathManager::findPath(actions, capability, model, model.reservation, status);
    EXPECT_OK(status);
    EXPECT_EQ(capability, test.capability);
    EXPECT_EQ(textOf(actions), test.rewritten);
    EXPECT_EQ(connectionsOf(model, true), before);
  }
}

TEST(FindPath, TriesEachHopOfAFullMeshAtMostOnceWhenNoRouteIsFree) {
  std::string topology = "a-r0:0";
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < i; ++j) topology += " r" + std::to_string(i) + "-r" + std::to_string(j) + ":0";
  }
  for (const char* const end : {" r19-b:7", " r19-rm rm-b rm<r19,b rm-rx rx-ry ry-rm"}) {
    tSmallSwitch model(topology + end);
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    EXPECT_THAT(model.request("a-b"), HasCode(-200180));
    EXPECT_LT(model.reservation.checks, 190u);
  }
}

// Though a route exists, the ways to the end of a row of sixteen crossings that passed different ones are more than
// the search may take, and more chains than its plain walk may try. findPath ends at the pair with the code of a
// connect: a route that is busy is not one that was not looked for.
TEST(FindPath, AndAConnectGiveUpOnABudgetHavingChangedNothing) {
  tSmallSwitch model(crossingsTopology(16) + " c-d e-f");
  model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
  model.reservation.hasLock = true;
  const std::string before = connectionsOf(model, true);

  tStatus2 status;
  tTerminalActions actions = terminalActions("c-d a-b e-f");
  tPathCapability capability{};
  tPathManager::findPath(actions, capability, model, model.reservation, status);
  EXPECT_THAT(status, testing::AllOf(HasCode(kStatusRouteSearchGaveUp), IsDescribedAs(R"(channels: ["a", "b"])")));
  EXPECT_EQ(capability, kPathResourceInUse);
  EXPECT_EQ(textOf(actions), "[c-d] a-b e-f");
  EXPECT_EQ(model.reservation.locksHeld, 0);

  EXPECT_THAT(model.request("c-d a-b"),
              testing::AllOf(HasCode(kStatusRouteSearchGaveUp), IsDescribedAs(R"(channels: ["a", "b"])")));
  EXPECT_EQ(textOf(model.relayActions), "+cd -cd");
  EXPECT_EQ(connectionsOf(model, true), before);
  EXPECT_EQ(model.reservation.locksHeld, 0);
  // Each of the 80 hops to b that have a line, once in each search.
  EXPECT_LE(model.reservation.checks, 160u);

  // Within the floor of the budget, some millions of hop tests for the two searches of a call: milliseconds, where the
  // ways of this row alone number 2^16. Room is left for the sanitizers and a busy machine.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(model.request("a-b"), HasCode(kStatusRouteSearchGaveUp));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

// The runs cannot keep up with the ways that part at each stage and meet again, but the plain walk finishes: with a
// free route at the far end it takes a branch of each stage, one hop shorter than the bypass, and without one it tries
// every chain within its bound. So the answer is exact, never a give-up, on every ladder whose walk finishes within
// the floor of the budget.
TEST(FindPath, AndAConnectRouteBypassedLaddersExactly) {
  struct tLadder {
    int branches;
    int stages;
    bool hasFreeRoute;
  };
  std::vector<tLadder> ladders;
  for (int stages = 3; stages <= 7; ++stages) ladders.push_back({2, stages, true});
  for (int stages = 3; stages <= 6; ++stages) ladders.push_back({3, stages, true});
  for (int stages = 3; stages <= 6; ++stages) ladders.push_back({2, stages, false});
  for (int stages = 3; stages <= 5; ++stages) ladders.push_back({3, stages, false});

  for (const auto& [branches, stages, hasFreeRoute] : ladders) {
    SCOPED_TRACE(std::to_string(stages) + " stages of " + std::to_string(branches) + " branches");
    tSmallSwitch model(bypassedLadderTopology(stages, branches, hasFreeRoute));
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    tStatus2 status;
    tTerminalActions actions = terminalActions("a-b");
    tPathCapability capability{};
    tPathManager::findPath(actions, capability, model, model.reservation, status);
    EXPECT_OK(status);
    if (!hasFreeRoute) {
      EXPECT_EQ(capability, kPathResourceInUse);
      EXPECT_THAT(model.request("a-b"), HasCode(kStatusNoRouteAvailable));
      continue;
    }
    EXPECT_EQ(capability, kPathAvailable);
    const tNames route = actions[0].routeTerminals;
    ASSERT_EQ(route.size(), 3u * stages + 3);
    for (int stage = 1; stage <= stages + 1; ++stage)
      EXPECT_EQ(route[3 * stage - 2], wide("rh" + std::to_string(stage)));

    EXPECT_OK(model.request("a-b"));
    EXPECT_EQ(model.actions[0].routeTerminals, route);
  }
}

// The same text in capitals, for the accented letters of these tests as well.
std::string capitals(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = char(text[i] - 'a' + 'A');
    if (text[i] == '\xC3' && i + 1 < text.size() && u8(text[i + 1]) >= 0xA0) text[++i] -= 0x20;
  }
  return text;
}

// MUX lists, queries and a channel table given again after the matrix was made may spell a name in other capitals,
// outside ASCII too: the answers are those of the table's own spelling. Inner channels come as the table spells them.
TEST(FindPath, GivesTheSameAnswersInEverySpellingAndAfterTheTableIsGivenAgain) {
  struct tSpelledCase {
    std::string topology;
    const char* query;
    tPathCapability capability;
    const char* route;
  };
  const tSpelledCase cases[] = {
      {"r\u00e91-\u00e0 r\u00e91-b r\u00e91<\u00c0,B", "\u00c0-b", kPathUnsupported, ""},
      {"r\u00e91-\u00e0 r\u00e91-b r\u00e91<\u00c0,B r\u00e91-r\u00e92 \u00e0-r\u00e93 r\u00e93-r\u00e94 "
       "r\u00e94-r\u00e92",
       "\u00c0-b", kPathAvailable, "\u00e0-r\u00e93-r\u00e94-r\u00e92-r\u00e91-b"},
      {"m\u00e9-\u00e0 m\u00e9-r1 r1-b m\u00e9<\u00c0,R1", "M\u00c9-b", kPathAvailable, "m\u00e9-r1-b"},
      {muxChainTopology(3, "\u00e9", "\u00c9"), "a-b", kPathAvailable, "a-r\u00e90-r\u00e91-r\u00e92-b"},
      {muxChainTopology(3, "\u00e9", "\u00c9") + " r\u00e90-b:7", "b-A", kPathAvailable,
       "b-r\u00e92-r\u00e91-r\u00e90-a"},
  };
  for (const tSpelledCase& test : cases) {
    SCOPED_TRACE(test.topology);
    tSmallSwitch model(test.topology);
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    const auto expectAnswer = [&](const std::string& query) {
      SCOPED_TRACE(query);
      tStatus2 status;
      tTerminalActions actions = terminalActions(query);
      tPathCapability capability{};
      tPathManager::findPath(actions, capability, model, model.reservation, status);
      EXPECT_OK(status);
      EXPECT_EQ(capability, test.capability);
      tNames route;
      for (const std::string& name : split(test.route, '-')) route.push_back(wide(name));
      EXPECT_EQ(actions[0].routeTerminals, route);
    };
    expectAnswer(test.query);
    expectAnswer(capitals(test.query));

    tStatus2 status;
    std::string table;
    for (const tName& name : model.matrix().getChannelNames()) append(table, capitals(narrow(name)), ',');
    model.channels().addChannels(wide(table), status);
    for (const tName& name : model.matrix().getChannelNames()) {
      if (name[0] == 'r' || name[0] == 'R') model.data(name).usage = kChannelReservedForRouting;
    }
    ASSERT_OK(status);
    expectAnswer(test.query);
  }
}

// A formula switch of 12 variables in 36 clauses beside 1,200 routing channels that connect to nothing: its rows are
// mostly empty cells, which a sweep passes at about a nanosecond each, and a hop test costs some sixteen of them. The
// search is held to 200 sweeps of the matrix there, as everywhere, whether it finds the route or gives up; some room is
// left for a busy machine, and more for the Windows build under Wine. Counting its tests alone, it took some 450.
TEST(FindPath, TakesABoundedMultipleOfASweepOnSparseRows) {
  tSmallSwitch model(formulaTopology(12, seededClauses(12, 36, 1)) + ' ' + idleChannels(1200));
  model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
  const tConnectionStateMatrix& matrix = model.matrix();
  const auto timed = [](auto work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const auto sweep = [&] {
    std::vector<u8> reached(matrix.getChannelNames().size());
    std::vector<u32> queue{*matrix.findChannel(u"a")};
    reached[queue[0]] = true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::span<const u8> cells = matrix.getRow(queue[head]);
      for (u32 next = 0; next < cells.size(); ++next) {
        if (cells[next] & tConnectionStateMatrix::kNoDirectConnection || reached[next]) continue;
        reached[next] = true;
        queue.push_back(next);
      }
    }
    EXPECT_TRUE(reached[*matrix.findChannel(u"b")]);
  };
  const auto search = [&] {
    tStatus2 status;
    tTerminalActions actions = terminalActions("a-b");
    tPathCapability capability{};
    tPathManager::findPath(actions, capability, model, model.reservation, status);
    if (status.getCode() != kStatusRouteSearchGaveUp) {
      EXPECT_OK(status);
    }
  };
  // Each search is set against a hundred sweeps in a row just before it, which take about as long, so that another
  // program that shares the machine's cores and caches slows both alike; the best of three rounds counts. The fastest
  // single sweep would be one that nothing disturbed, which a search of a tenth of a second on a busy machine never is.
  constexpr int kSweeps = 100;
  double multiple = 1e300;
  for (int round = 0; round < 3; ++round) {
    const double sweeps = timed([&] {
      for (int turn = 0; turn < kSweeps; ++turn) sweep();
    });
    multiple = std::min(multiple, timed(search) / (sweeps / kSweeps));
  }
  EXPECT_LT(multiple, multipleHere(250, 500));
}

// Routes elsewhere that hold MUX commons change neither what the search may do nor what it comes to.
TEST(Request, HasTheSameOutcomeWhateverRoutesElsewhereHold) {
  std::string elsewhere, connections;
  for (int pair = 1; pair <= 12; ++pair) {
    const std::string n = std::to_string(pair);
    append(elsewhere, 'c' + n + "-rs" + n + " rs" + n + "-d" + n + " rs" + n + "<c" + n);
    append(connections, 'c' + n + "-d" + n);
  }
  for (const std::string& topology :
       {bypassedLadderTopology(5, 3, true), crossingsTopology(8), crossingsTopology(16)}) {
    SCOPED_TRACE(topology);
    tSmallSwitch idle(topology + ' ' + elsewhere);
    tSmallSwitch busy(topology + ' ' + elsewhere);
    idle.reservation.answers[7] = busy.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    ASSERT_OK(busy.request(connections));
    EXPECT_EQ(busy.request("a-b").getCode(), idle.request("a-b").getCode());
    EXPECT_EQ(busy.actions[0].routeTerminals, idle.actions[0].routeTerminals);
  }
}

TEST(Request, ClosesAndOpensARouteHopByHop) {
  tSmallSwitch model("a-r1 r1-r2 r2-b b-c a-d *a");
  EXPECT_OK(model.request("c-b t1 a-b t7 t0 t12 [d-a] t5"));
  EXPECT_EQ(textOf(model.actions), "[c-b] t1 [a-r1-r2-b] t7 t0 t12 [d-a] t5");
  EXPECT_EQ(textOf(model.relayActions), "+bc t1 +ar1 +r1r2 +r2b +ad t5");
  EXPECT_EQ(connectionsOf(model),
            "a-b=2 a-d=3 a-r1=1 b-c=3 b-r2=1 b<-a c<-a d<-a path:a-r1-r2-b path:c-b path:d-a r1-r2=1 r1<-a r1@a r2<-a "
            "r2@r1");

  EXPECT_OK(model.request("~b-a"));
  EXPECT_EQ(textOf(model.actions), "~[a-r1-r2-b]");
  EXPECT_EQ(textOf(model.relayActions), "-ar1 -r1r2 -r2b");
  EXPECT_EQ(connectionsOf(model), "a-d=3 b-c=3 d<-a path:c-b path:d-a");

  EXPECT_OK(model.request("[a-r1-r2-b] ~[B-R2-R1-A] ~[c-b] ~a-d"));
  EXPECT_EQ(textOf(model.relayActions), "+ar1 +r1r2 +r2b -r2b -r1r2 -ar1 -bc -ad");
  EXPECT_EQ(connectionsOf(model), "");
}

TEST(Request, PassesMarksOnWithTheirFields) {
  tSmallSwitch model("a-b");
  const tAction mark(tAction::kDelay, kTriggerLineTask, 250);
  tTerminalActions actions{tTerminalAction(mark)};
  tRelayActions output{{tAction::kOpenRelay, u"earlier"}};
  tStatus2 status;
  tPathManager::getRelayActions(actions, output, model, model.reservation, status);
  EXPECT_EQ(output, (tRelayActions{{tAction::kOpenRelay, u"earlier"}, tRelayAction(mark)}));
}

struct tRefusalCase {
  const char* topology;
  const char* before;
  const char* request;
  i32 code;
  u32 line;                 // 0 for a site without a fixed number
  const char* description;  // null for none
};

constexpr char kTwoWays[] = "a-r1 r1-b a-r2 r2-b r1-r2 c-r1 c-r2 a-c c-b";

// Line 5 answers nonsense, line 6 a sharing conflict, and line 7 is held elsewhere.
const tRefusalCase kRefusalCases[] = {
    {kTwoWays, "", "a-x", -200181, 300, R"(channel: "x")"},
    {kTwoWays, "", "~x-a", -200181, 300, R"(channel: "x")"},
    {kTwoWays, "", "[a-x-b]", -200181, 300, R"(channel: "x")"},
    {kTwoWays, "a-b", "~[a-x-b]", -200181, 300, R"(channel: "x")"},
    {kTwoWays, "a-b", "b-a", -200179, 470, R"(channels: ["b", "a"])"},
    {kTwoWays, "a-b", "[a-r2-b]", -200179, 1288, R"(channels: ["a", "b"])"},
    {kTwoWays, "[c-r1-b] [a-r2-c]", "a-b", -200180, 511, R"(channels: ["a", "b"])"},
    {kTwoWays, "", "~a-b", -200182, 1003, R"(channels: ["a", "b"])"},
    {kTwoWays, "", "~[a-r1-b]", -200182, 1003, R"(channels: ["a", "b"])"},
    {kTwoWays, "", "[a-r1-r2-r1-b]", -200183, 1358, R"(channel: "r1")"},
    {kTwoWays, "", "[a-a-b]", -200183, 1368, R"(channel: "a")"},
    {kTwoWays, "[a-r1-c]", "[a-r1-b]", -200184, 1377, R"(channels: ["a", "r1"])"},
    {kTwoWays, "", "[a-r1-a-b]", -200184, 1377, R"(channels: ["r1", "a"])"},
    {kTwoWays, "", "[a-b]", -200185, 1385, R"(channels: ["a", "b"])"},
    {kTwoWays, "", "[a-c-b]", -200186, 1400, R"(channel: "c")"},
    {kTwoWays, "[c-r1-b]", "[a-r1-b]", -200200, 1407, R"(channel: "r1")"},
    {kTwoWays, "", "a-A", -200187, 1571, R"(channel: "a")"},
    {kTwoWays, "", "r1-r2", -200189, 1593, R"(channel: "r1")"},
    {kTwoWays, "", "[a-r1]", -200189, 1600, R"(channel: "r1")"},
    {kTwoWays, "a-b", "~[a-r2-b]", -200190, 1544, nullptr},
    {kTwoWays, "", "[a]", -223100, 0, nullptr},
    {kTwoWays, "", "~[]", -223100, 0, nullptr},
    {"a-b b-c *a *c", "a-b", "b-c", -200188, 1586, R"(channels: ["b", "c"], sources: ["a", "c"])"},

    {"m-a m-b m<a,b", "m-a", "m-b", -200200, 1670, R"(channel: "m")"},
    {"m-a m-r1 r1-b m<a,r1", "m-a", "[b-r1-m]", -200200, 1676, R"(channel: "m")"},
    {"r1-a r1-b r1<a,b", "", "[a-r1-b]", -200185, 1385, R"(channels: ["r1", "b"])"},
    // A mark lies in the cell with the matrix's first channel, here a and r1, which reserving that MUX overwrites.
    {"a-r1 a-r2 r1-r2 r2-b a<r1,r2", "", "[a-r1-r2-r1-b]", -200183, 1358, R"(channel: "r1")"},
    {"x-ra ra-r1 r1-rb rb-ra ra-y r1<ra", "", "[x-ra-r1-rb-ra-y]", -200183, 1358, R"(channel: "ra")"},

    {"a-b:6,7,0", "", "a-b", -201352, 1935, R"(channel: "a", analog-bus line: 6, analog-bus line: 7)"},
    {"a-b:0,6", "", "b-a", -201436, 1940, R"(channel: "a", analog-bus line: 6)"},
    {"a-r1:7 b-r1:6", "", "[a-r1-b]", -201436, 1940, R"(channel: "b", analog-bus line: 6)"},
    {"a-b:7,5", "", "a-b", -223100, 1923, nullptr},
    {"a-b:0,1,2 &a", "", "b-a", -223100, 1984, nullptr},
    {"a-b:7 a-c:0,1 &a", "", "a-b", -223100, 1885, nullptr},
};

TEST(Request, IsRefusedWithItsReasonAndChangesNothing) {
  for (const tRefusalCase& test : kRefusalCases) {
    SCOPED_TRACE(std::string(test.topology) + ": " + test.request);
    tSmallSwitch model(test.topology);
    model.reservation.answers[5] = 3;
    model.reservation.answers[6] = iAnalogBusReservation::kLineSharingConflict;
    model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
    ASSERT_OK(model.request(test.before));
    const std::string before = connectionsOf(model, true);

    const tStatus2 status = model.request(test.request);
    const char* const file = test.code == -200181 ? "tSwitchChannels" : R"(pathManager\tPathManager)";
    EXPECT_THAT(status, FailedAt(test.code, file, test.line ? test.line : status.getLine()));
    if (test.description) {
      EXPECT_THAT(status, IsDescribedAs(test.description));
    } else {
      EXPECT_EQ(status.getDescription(), nullptr);
    }
    EXPECT_EQ(textOf(model.relayActions), "");
    EXPECT_EQ(connectionsOf(model, true), before);
  }
}

TEST(Request, IsUndoneWhenALaterActionFails) {
  const struct {
    const char* topology;
    const char* before;
    const char* request;
    const char* relayActions;
  } kCases[] = {
      {"a-b c-d", "", "a-b t1 c-d a-a", "+ab t1 +cd -ab -cd"},
      {"a-b c-d *b", "b-a c-d", "~a-b ~c-d ~a-c", "-ab -cd +ab +cd"},
      {"a-r1 r1-b c-r1 r1-d", "a-b", "~a-b c-d a-a", "-ar1 -r1b +cr1 +r1d -cr1 -r1d +ar1 +r1b"},
      {"a-r1 r1-r2 r2-b", "a-b", "~[b-r2-r1-a] ~a-b", "-r2b -r1r2 -ar1 +r2b +r1r2 +ar1"},
      {"m-a m-r1 r1-b m<a,r1", "m-a m-b", "~m-b ~m-a ~a-b", "-mr1 -r1b -ma +mr1 +r1b +ma"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.request);
    tSmallSwitch model(test.topology);
    ASSERT_OK(model.request(test.before));
    const std::string before = connectionsOf(model, true);
    EXPECT_TRUE(model.request(test.request).isFatal());
    EXPECT_EQ(textOf(model.relayActions), test.relayActions);
    EXPECT_EQ(connectionsOf(model, true), before);
  }
}

TEST(Reservation, IsAskedForEveryLineWithinItsLock) {
  const struct {
    const char* topology;
    const char* request;
    const char* failingCall;
    i32 code;
    const char* calls;
    const char* connections;
  } kCases[] = {
      {"a-b", "", "", 0, "lock unlock", ""},
      {"a-b:1", "a-b ~a-b", "", 0, "lock check1/1 reserve1/1 release1 unlock", ""},
      {"a-b:1 &a", "b-a", "", 0, "lock check1/2 reserve1/2 unlock", "a-b=3 path:b-a"},
      {"a-r1:1,1 r1-b:2 &a", "[a-r1-b] ~a-b", "", 0,
       "lock check2/1 check1/3 check1/3 reserve1/3 reserve1/3 reserve2/1 release1 release1 release2 unlock", ""},
      {"a-b:1", "a-b a-a", "unlock", -200187, "lock check1/1 reserve1/1 release1 unlock", ""},
      {"a-b:1", "a-b", "lock", tTestReservation::kRefused, "lock", ""},
      {"a-b:1", "a-b", "check1/1", tTestReservation::kRefused, "lock check1/1 unlock", ""},
      {"a-r1 r1-b:1", "a-b", "reserve1/1", tTestReservation::kRefused, "lock check1/1 reserve1/1 unlock", ""},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.calls);
    tSmallSwitch model(test.topology);
    model.reservation.hasLock = model.reservation.keepsLog = true;
    model.reservation.failingCall = test.failingCall;
    EXPECT_THAT(model.request(test.request), HasCode(test.code));
    EXPECT_EQ(model.reservation.log, test.calls);
    EXPECT_EQ(connectionsOf(model), test.connections);
  }
}

// The hops before the one that fails are put back, with their owners, sources and lines, and so are their relays.
TEST(Reservation, ARouteThatFailsPartWayIsPutBack) {
  const struct {
    const char* topology;
    const char* before;
    const char* request;
    const char* failingCall;
    const char* calls;
    const char* relayActions;
  } kCases[] = {
      {"a-r1:2 r1-b:1 *a", "", "a-b", "reserve1/1", "check2/1 check1/1 reserve2/1 reserve1/1 release2", "+ar1 -ar1"},
      {"a-r1:2 r1-r2 r2-b:1 *a", "", "[a-r1-r2-b]", "reserve1/1", "check1/1 check2/1 reserve2/1 reserve1/1 release2",
       "+ar1 +r1r2 -ar1 -r1r2"},
      {"a-r1:2 r1-b:1 *a", "a-b", "~a-b", "release1", "release2 release1 reserve2/1", "-ar1 +ar1"},
      {"a-r1:2 r1-r2 r2-b:1 *b", "[a-r1-r2-b]", "~[b-r2-r1-a]", "release2", "release1 release2 reserve1/1",
       "-r2b -r1r2 +r2b +r1r2"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::string(test.topology) + ": " + test.request);
    tSmallSwitch model(test.topology);
    ASSERT_OK(model.request(test.before));
    const std::string before = connectionsOf(model, true);
    const auto heldBefore = std::to_array(model.reservation.held);

    model.reservation.keepsLog = true;
    model.reservation.failingCall = test.failingCall;
    EXPECT_THAT(model.request(test.request), HasCode(tTestReservation::kRefused));
    EXPECT_EQ(model.reservation.log, test.calls);
    EXPECT_EQ(textOf(model.relayActions), test.relayActions);
    EXPECT_EQ(connectionsOf(model, true), before);
    EXPECT_EQ(std::to_array(model.reservation.held), heldBefore);

    // What the request would have changed is still free, or still connected.
    model.reservation.failingCall.clear();
    EXPECT_OK(model.request(*test.before ? "~a-b" : "a-b"));
  }
}

TEST(Reservation, DecidesOnAnExplicitHopWhoseConflictNoChannelExplains) {
  tSmallSwitch model("a-b:7");
  model.data(u"a").sharingRelays.clear();
  model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
  model.reservation.keepsLog = true;
  EXPECT_OK(model.request("[a-b]"));
  EXPECT_EQ(model.reservation.log, "check7/1 reserve7/1");
}

// The hop ab-c closes the relay "abc", whose line 7 is held elsewhere. The hop a-bc has the same key.
TEST(Request, ClosesNoRelaysOfAnotherPairWhoseNamesJoinToTheSameText) {
  tSmallSwitch model("ab-c:7 a-x bc-x");
  model.reservation.answers[7] = iAnalogBusReservation::kLineReserved;
  model.matrix().allowDirectConnection(u"a", u"bc");
  tStatus2 status;
  model.getRelayActionsForDirectConnectionRef(status).setRelayList(u"a", u"bc", u"ax", status);
  EXPECT_THAT(status, HasCode(kStatusPairKeyTaken));

  status.clear();
  tTerminalActions actions = terminalActions("ab-c");
  tPathCapability capability{};
  tPathManager::findPath(actions, capability, model, model.reservation, status);
  EXPECT_OK(status);
  EXPECT_EQ(capability, kPathResourceInUse);

  // The hop test refuses a pair without lists.
  actions = terminalActions("a-bc");
  tPathManager::findPath(actions, capability, model, model.reservation, status);
  EXPECT_THAT(status, FailedAt(-223100, "tRelayActionsForDirectConnection", 334));
  EXPECT_THAT(model.request("a-bc"), FailedAt(-223100, "tRelayActionsForDirectConnection", 334));
  EXPECT_EQ(textOf(model.relayActions), "");
}

TEST(Failure, NamesTheDevice) {
  // The GUID is the end of the stream, and a state without one takes it.
  tStatus2 status;
  tSmallSwitch model("a-b");
  nQVBROD100::tGrowableControlParameterBlock anonymous;
  nQVBROD100::tGrowableControlParameterBlock named;
  const tGUID device = tYZGUID{1};
  model.serialize(anonymous, status);
  named.writeBytes(anonymous.getBuffer().first(anonymous.getBufferSize() - sizeof(tYZGUID)), status);
  device.writeExternal(named, status);
  model.deserialize(named, status);

  const auto namesBoth = IsDescribedAs(R"(channel: "x", device: )" + device.toString());
  EXPECT_THAT(model.request("a-x"), namesBoth);

  tTerminalActions actions = terminalActions("a-b x-a");
  tPathCapability capability{};
  tPathManager::findPath(actions, capability, model, model.reservation, status);
  EXPECT_THAT(status, namesBoth);
  EXPECT_EQ(capability, kPathAvailable);
}

TEST(Failure, ToAllocateLeavesNoLockMarkOrReservedMUX) {
  for (tAllocationSweep sweep; sweep.next();) {
    tSmallSwitch model("source-r1:1 r1-r2 r2-b b-c r2-c r1<source r2<b,c *source");
    model.reservation.hasLock = true;
    tTerminalActions query = terminalActions("source-b");
    tTerminalActions actions = terminalActions("source-b ~b-source [c-r2-r1-source] t1");
    tRelayActions output;
    tPathCapability capability{};
    tStatus2 status;
    sweep.run([&] {
      tPathManager::findPath(query, capability, model, model.reservation, status);
      tPathManager::getRelayActions(actions, output, model, model.reservation, status);
    });
    if (!sweep.hasFailed()) break;
    ASSERT_THAT(status, HasCode(kStatusOutOfMemory));
    EXPECT_EQ(model.reservation.locksHeld, 0);
    for (const tTerminalAction& hop : terminalActions("source-r1 r2-b r2-c")) {
      EXPECT_TRUE(model.matrix().isDirectConnectionPossible(hop.firstTerminal, hop.secondTerminal));
      EXPECT_TRUE(model.matrix().isUnvisited(hop.firstTerminal));
    }
    EXPECT_OK(model.request("b-c"));
  }
}

}  // namespace
}  // namespace nRELVO100
