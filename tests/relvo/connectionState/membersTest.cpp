/*
 * Exercises the objects that hold the state of a switch: the connection matrix, the relays, the
 * channels, the relay lists of direct connections and the MUX list. tSmallSwitch builds a model
 * from a short text, and connectionsOf renders paths and pairs as text, so one comparison covers
 * the whole state. The objects depend on each other: channels are given the matrix when a setting
 * changes, and the MUX list reserves hops in it. Calls expected to fail run in OUTCOME with a
 * status of their own, so that their failure does not reach the calls after them.
 */
#include <chrono>

#include "common/tWideStringTokenizer.h"
#include "relvo/connectionState/tSmallSwitch.h"

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;
using testing::AllOf;
using testing::ElementsAre;

// What an operation leaves in a status of its own.
template <typename tOperation>
tStatus2 outcomeOf(tOperation operation) {
  tStatus2 status;
  operation(status);
  return status;
}
// The parameter of the lambda is named status and hides one outside, so the call must pass exactly
// that name. Capture by reference lets the call change the objects of the test.
#define OUTCOME(call) outcomeOf([&](tStatus2& status) { call; })

TEST(Matrix, KeepsEachFlagOfAPairApart) {
  tSmallSwitch model("a-b b-c");
  tConnectionStateMatrix& matrix = model.matrix();
  EXPECT_THAT(matrix.getChannelNames(), ElementsAre(u"a", u"b", u"c"));

  // Set as B, a and read back as a-b: a pair is the same in either order and in any capitals.
  matrix.setHopClosed(u"B", u"a");
  matrix.setJoinedByPath(u"a", u"c");
  matrix.setVisited(u"b");
  EXPECT_EQ(connectionsOf(model, true), "a-b=1 a-c=6 b-a=9 b-c=0");
  // A closed hop makes a directly connected. Being joined by a path, as c is, does not.
  EXPECT_TRUE(matrix.isDirectlyConnected(u"a"));
  EXPECT_FALSE(matrix.isDirectlyConnected(u"c"));

  matrix.clearVisited(u"b");
  // Also drops the closed hop: a-b is gone from the text below although nothing opened it.
  matrix.forbidDirectConnection(u"a", u"b");
  matrix.clearJoinedByPath(u"c", u"a");
  EXPECT_EQ(connectionsOf(model, true), "b-c=0");
}

TEST(Matrix, ReachesAChannelByAnyEqualSpellingAndNothingByAnUnknownName) {
  tSmallSwitch model("É-straße");
  tConnectionStateMatrix& matrix = model.matrix();
  // These setters take no status, so an unknown name is ignored without a trace. addPath has one
  // and reports the name.
  matrix.allowDirectConnection(u"É", u"nope");
  matrix.setHopClosed(u"nope", u"É");
  matrix.setVisited(u"nope");
  EXPECT_FALSE(matrix.isDirectConnectionPossible(u"É", u"nope"));
  EXPECT_FALSE(matrix.isDirectlyConnected(u"nope"));
  EXPECT_THAT(OUTCOME(matrix.addPath({u"É", u"nope"}, status)),
              AllOf(HasCode(-200181), IsDescribedAs(R"(channel: "nope")")));
  EXPECT_EQ(connectionsOf(model, true), "straße-É=0");

  // The path is reported in the spelling of the table, not in that of the request.
  EXPECT_OK(model.request("é-STRASSE"));
  EXPECT_EQ(connectionsOf(model), "path:É-straße straße-É=3");
}

// A lookup hashes the name as it compares, so a spelling in other capitals outside ASCII costs what the table's own
// does. Were it a scan of the names, the 4,000 lookups in capitals would compare some eight million pairs, which takes
// seconds where the lookups by the table's spelling take a millisecond or so.
TEST(Matrix, FindsAChannelInAnySpellingAsFastAsInItsOwn) {
  tStatus2 status;
  // The two texts name the same 4,000 channels, since É folds to é and ß to ss.
  std::u16string names, capitals;
  for (int i = 0; i < 4000; ++i) {
    const std::u16string number = wide(std::to_string(i)).str();
    names += u"\u00e9r\u00df" + number + u',';
    capitals += u"\u00c9RSS" + number + u',';
  }
  tSwitchChannels channels;
  channels.addChannels(names, status);
  tConnectionStateMatrix matrix(status);
  matrix.initializeMatrix(channels, status);
  ASSERT_OK(status);

  const tNames table = splitItems(names), spelled = splitItems(capitals);
  const auto millisecondsToFind = [&](const tNames& asked) {
    const auto start = std::chrono::steady_clock::now();
    // Each round also looks up the table's spelling, so the two measurements share that cost and
    // differ by the spelling asked for.
    for (std::size_t i = 0; i < asked.size(); ++i)
      EXPECT_EQ(matrix.findChannel(asked[i]), matrix.findChannel(table[i]));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  const double inTheTablesSpelling = millisecondsToFind(table);
  // The 50 ms keep a pause of the machine from failing the test when the first measurement is only
  // a millisecond or so.
  EXPECT_LT(millisecondsToFind(spelled), 10 * inTheTablesSpelling + 50);
  // The numbers end at 3999, so this name must not be found. It shows that the lookups do not
  // succeed by folding alone.
  EXPECT_FALSE(matrix.findChannel(u"\u00c9RSS4000"));
}

// The places noted when the matrix was made no longer match once channels join the table, and never mislead.
TEST(Matrix, FindsTheChannelAtEachPlaceOfTheTableBeforeAndAfterTheTableChanges) {
  tSmallSwitch model("a-b b-c c-d");
  tStatus2 status;
  // Walks the table in its own order and asks the matrix for each name at its place. The answer
  // must equal that of findChannel, which is given no place. The entry equal to spelling is asked
  // for as B, and an empty spelling matches none.
  const auto eachPlaceAgrees = [&](const tName& spelling) {
    std::size_t place = 0;
    for (const auto& [name, data] : model.channels().getMapRef(status)) {
      const tName asked = name == spelling ? tName(u"B") : name;
      if (model.matrix().findChannelAt(place++, asked) != model.matrix().findChannel(name)) return false;
    }
    // An empty table would pass without a single comparison.
    return place > 0;
  };
  EXPECT_TRUE(eachPlaceAgrees(u""));
  EXPECT_TRUE(eachPlaceAgrees(u"b"));

  // The matrix is not told of this, so its noted places are out of date and it knows none of the
  // new names. Both lookups must then agree that a name is missing.
  model.channels().addChannels(u"e,f,g,h,i,j,k,l,m,n,o,p", status);
  EXPECT_TRUE(eachPlaceAgrees(u""));
  EXPECT_FALSE(model.matrix().findChannelAt(0, u"e"));
  // A place beyond the end must give nothing, not read past the noted places.
  EXPECT_FALSE(model.matrix().findChannelAt(100, u"zz"));

  // Takes over the present table and notes its places anew.
  model.matrix().initializeMatrix(model.channels(), status);
  EXPECT_TRUE(eachPlaceAgrees(u"b"));
  EXPECT_OK(status);
}

TEST(Matrix, RenumbersPathsWhenOneIsRemovedInEitherDirection) {
  tSmallSwitch model("a-b b-c c-d");
  tStatus2 status;
  for (const tNames& route : {tNames{u"a", u"b"}, {u"a", u"c", u"d"}, {u"c", u"b"}, {u"d", u"b"}}) {
    model.matrix().addPath(route, status);
  }
  // Names the path a, c, d from its other end and in capitals. The paths after it move up by one,
  // and the removal of c, b below must still find the right one.
  model.matrix().removePath({u"D", u"C", u"A"}, status);
  // No path joins a and d any more, so this changes nothing and leaves the status good.
  model.matrix().removePath({u"a", u"d"}, status);
  model.matrix().removePath({u"c", u"b"}, status);
  EXPECT_EQ(connectionsOf(model), "path:a-b path:d-b");

  // Drops the paths and also the permitted hops: not even a pair with =0 is left, so connections
  // must be allowed again afterwards.
  model.matrix().initializeMatrix(model.channels(), status);
  EXPECT_EQ(connectionsOf(model, true), "");
  EXPECT_OK(status);
}

TEST(Relays, AreAddedOnceAndGetTheirLinesOnce) {
  tRelayNamesAndID relays;
  ASSERT_OK(OUTCOME(relays.addRelayName(u"k1", 7, status)));
  // Refused because K1 equals k1. The first id stays, as the 7 below shows.
  EXPECT_THAT(OUTCOME(relays.addRelayName(u"K1", 8, status)), FailedAt(-223100, "tRelayNamesAndID", 49));
  // An unknown name still yields a reference that can be read, to a relay with the id 0xFFFFFFFF,
  // so the caller must look at the status.
  EXPECT_THAT(OUTCOME(EXPECT_EQ(relays.getRelayInformationRef(u"k2", status).relayID, 0xFFFFFFFF)),
              AllOf(FailedAt(-200202, "tRelayNamesAndID", 90), IsDescribedAs(R"(relay: "k2")")));
  // as_const selects the const overload, which reports from a place of its own.
  EXPECT_THAT(OUTCOME(std::as_const(relays).getRelayInformationRef(u"k2", status)),
              FailedAt(-200202, "tRelayNamesAndID", 114));

  tStatus2 good;
  tRelayInformation& relay = relays.getRelayInformationRef(u"K1", good);
  EXPECT_EQ(relay.relayID, 7u);
  EXPECT_THAT(OUTCOME(relay.setAnalogBusLines({}, status)), FailedAt(-223100, "tRelayInformation", 73));
  // Fails at the second item but keeps the 3 stored before it. Because of that 3, the next call
  // finds lines already present and is refused, although its list is valid.
  EXPECT_THAT(OUTCOME(relay.setAnalogBusLines({3, 0xFFFFFFFF, 4}, status)), FailedAt(-223100, "tRelayInformation", 98));
  EXPECT_THAT(OUTCOME(relay.setAnalogBusLines({5}, status)), FailedAt(-223100, "tRelayInformation", 81));
  EXPECT_THAT(relay.analogBusLines, ElementsAre(3));
}

TEST(Channels, ComeFromAListThatMayRepeatThem) {
  tStatus2 good;
  tSwitchChannels channels;
  channels.addChannels(u"old", good);
  // Empty items are skipped and A repeats a, but the blank in front of b belongs to the name. The
  // list replaces the earlier one: two channels remain and "old" is no longer found.
  channels.addChannels(u",a,,A, b", good);
  EXPECT_EQ(channels.getMapRef(good).size(), 2u);
  EXPECT_EQ(channels.getSwitchChannelDataRef(u" b", good).getUsage(good), kChannelLoad);
  EXPECT_OK(good);
  EXPECT_THAT(OUTCOME(channels.getSwitchChannelDataRef(u"b", status)),
              AllOf(FailedAt(-200181, "tSwitchChannels", 276), IsDescribedAs(R"(channel: "b")")));
  // The const overload fails in the same way, but from a different place.
  EXPECT_THAT(OUTCOME(std::as_const(channels).getSwitchChannelDataRef(u"old", status)),
              FailedAt(-200181, "tSwitchChannels", 300));
}

TEST(Channels, RefuseSettingsThatConflictWithTheirUse) {
  tSmallSwitch model("a-b:0 c-d:0,1 c-r1:1 r1-d:2 &c");
  // The path puts a and b in use, on which the refusals below depend.
  ASSERT_OK(model.request("a-b"));
  const auto use = [&](const tName& name, tSwitchChannelUsage usage) {
    return OUTCOME(model.data(name).setUsage(name, model.matrix(), usage, status));
  };
  const auto share = [&](const tName& name, u32 enable) {
    return OUTCOME(model.data(name).setAnalogBusSharingEnable(name, model.matrix(), enable, status));
  };
  const auto refusal = [](i32 code, u32 line, const char* description) {
    return AllOf(FailedAt(code, "tSwitchChannelData", line), IsDescribedAs(description));
  };

  // Setting the value a channel already has succeeds even while it is in use. The next line
  // changes the value and is refused.
  EXPECT_OK(use(u"a", kChannelLoad));
  EXPECT_THAT(use(u"a", kChannelSource), refusal(-200200, 211, R"(channel: "a")"));
  EXPECT_THAT(use(u"c", kChannelReservedForRouting),
              refusal(-201298, 219, R"(channel: "c", attribute: 6372, conflicting attribute: 12190)"));
  EXPECT_OK(share(u"b", 0));
  // b is in use like a but gets a different code, so the check that refuses it comes before the
  // check for use.
  EXPECT_THAT(share(u"b", 1), refusal(-200355, 110, R"(channel: "b", attribute: 12190)"));
  EXPECT_THAT(share(u"a", 1), refusal(-200200, 117, R"(channel: "a")"));
  // The conflict holds from both sides: c shares its lines and cannot be reserved for routing, and
  // r1, which has the other setting, cannot share.
  EXPECT_THAT(share(u"r1", 1),
              refusal(-201298, 125, R"(channel: "r1", attribute: 12190, conflicting attribute: 6372)"));

  // A source carries its own name as sourceName, and turning it back into a load empties that
  // name.
  EXPECT_OK(use(u"d", kChannelSource));
  EXPECT_EQ(model.data(u"d").sourceName, u"d");
  EXPECT_OK(use(u"d", kChannelLoad));
  EXPECT_EQ(model.data(u"d").sourceName, u"");

  // The 9 must vanish, as the result replaces the list. c takes 0 and 1 from c-d and 1 from c-r1;
  // the repeated 1 stays, and the 2 of r1-d is not its own.
  std::vector<u32> lines{9};
  EXPECT_OK(OUTCOME(model.data(u"c").getAnalogBusLines(model.getRelayNamesAndIDRef(status), lines, status)));
  EXPECT_THAT(lines, ElementsAre(0, 1, 1));
}

TEST(Channels, SpreadASourceOverClosedHopsUpToAnother) {
  // A chain from a to e with sources at a and d.
  tSmallSwitch model("a-b b-c c-d d-e *a *d");
  for (const tTerminalAction& hop : terminalActions("a-b b-c c-d d-e")) {
    model.matrix().setHopClosed(hop.firstTerminal, hop.secondTerminal);
  }
  const auto sources = [&] {
    tNames names;
    for (const tName& name : model.matrix().getChannelNames()) names.push_back(model.data(name).sourceName);
    return names;
  };

  tStatus2 status;
  // b and c take the name a. Spreading stops at d, which keeps its own name, so e stays empty
  // although its hop to d is closed.
  model.channels().propagateSourceName(u"a", u"a", model.matrix(), status);
  EXPECT_THAT(sources(), ElementsAre(u"a", u"a", u"a", u"d", u""));
  // The argument is the very sourceName of b that the call empties, and c must still be cleared as
  // well. a keeps the name because it is the source.
  model.channels().clearSourceName(model.data(u"b").sourceName, status);
  EXPECT_THAT(sources(), ElementsAre(u"a", u"", u"", u"d", u""));
}

TEST(DirectConnections, OpenBeforeTheyCloseAndFollowTheirLists) {
  tStatus2 status;
  tRelayActionsForDirectConnection lists(status);
  // Empty items between the commas are skipped, and the relays keep the order of the list.
  lists.setRelayList(u"A", u"b", u",K1,,K2,", status);
  EXPECT_EQ(textOf(lists.getRelayActionsForConnect(u"B", u"a", status)), "+K1 +K2");
  EXPECT_EQ(textOf(lists.getRelayActionsForDisconnect(u"a", u"b", status)), "-K1 -K2");

  lists.setLazyOpenRelayList(u"b", u"a", u"K5", status);
  lists.setLazyCloseRelayList(u"a", u"b", u"K6", status);
  lists.setAntiConnectionRelayList(u"a", u"b", u"K3", status);
  // Opening comes first, K3 of the anti-connection list and then the lazy K5. After that the relay
  // list closes, and the lazy K6 last.
  EXPECT_EQ(textOf(lists.getRelayActionsForConnect(u"a", u"b", status)), "-K3 -K5 +K1 +K2 +K6");
  // Reverses the relay list and the anti-connection list only. The lazy relays stay as connecting
  // left them, K5 open and K6 closed.
  EXPECT_EQ(textOf(lists.getRelayActionsForDisconnect(u"a", u"b", status)), "-K1 -K2 +K3");
  EXPECT_OK(status);
}

TEST(DirectConnections, RefuseEmptyArgumentsAndUnknownPairs) {
  tStatus2 good;
  tRelayActionsForDirectConnection lists(good);
  // Pairs each outcome with the place that must report it, because the code is the same for all of
  // them. None of the setters succeeds, so a and b are still an unknown pair in the last lookups.
  const std::pair<tStatus2, u32> outcomes[] = {
      {OUTCOME(lists.setRelayList(u"", u"b", u"K1", status)), 72},
      {OUTCOME(lists.setAntiConnectionRelayList(u"a", u"", u"K1", status)), 130},
      {OUTCOME(lists.setLazyOpenRelayList(u"a", u"b", u"", status)), 194},
      {OUTCOME(lists.setLazyCloseRelayList(u"a", u"b", u"", status)), 256},
      {OUTCOME(lists.getRelayActionsForConnect(u"", u"b", status)), 318},
      {OUTCOME(lists.getRelayActionsForConnect(u"a", u"b", status)), 334},
      {OUTCOME(lists.getRelayActionsForDisconnect(u"a", u"", status)), 411},
      {OUTCOME(lists.getRelayActionsForDisconnect(u"a", u"b", status)), 426},
  };
  for (const auto& [outcome, line] : outcomes) {
    EXPECT_THAT(outcome, FailedAt(-223100, "tRelayActionsForDirectConnection", line));
  }
}

// The first pair has a relay list; the second, whose names join to the same text, may set none of its own and finds
// none. "\u00DF" folds to "ss", and "\u00C9" to "\u00E9".
TEST(DirectConnections, BelongToOnePairOfThoseWhoseNamesJoinToTheirKey) {
  using tLists = tRelayActionsForDirectConnection;
  // The key joins the two folded names in ascending order. C and AB become ab + c, the same text
  // as a + bc; ß and c become c + ss, the same as cs + s.
  const struct {
    const char16_t *a, *b, *otherA, *otherB;
    const char* described;
  } kCases[] = {
      {u"ab", u"c", u"a", u"bc", R"(channels: ["a", "bc"], channels: ["ab", "c"])"},
      {u"a", u"bc", u"C", u"AB", R"(channels: ["C", "AB"], channels: ["a", "bc"])"},
      {u"a", u"ab", u"b", u"AA", R"(channels: ["b", "AA"], channels: ["a", "ab"])"},
      {u"a", u"\u00E9b", u"A\u00C9", u"B", "channels: [\"A\u00C9\", \"B\"], channels: [\"a\", \"\u00E9b\"]"},
      {u"\u00DF", u"c", u"s", u"cs", "channels: [\"s\", \"cs\"], channels: [\"c\", \"\u00DF\"]"},
  };
  // Named members rather than a structured binding, which a lambda of OUTCOME cannot take with Clang 14.
  for (const auto& pair : kCases) {
    const char16_t *a = pair.a, *b = pair.b, *otherA = pair.otherA, *otherB = pair.otherB;
    // The refused pair comes first, as it was passed, then the holder of the key in ascending
    // order: ß, c is described as c, ß.
    const char* described = pair.described;
    SCOPED_TRACE(described);
    tStatus2 status;
    tLists lists(status);
    lists.setRelayList(a, b, u"K1", status);
    ASSERT_OK(status);

    // Each of the four setters must refuse the second pair, not just the one that gave the first
    // pair its list.
    for (const auto set : {&tLists::setRelayList, &tLists::setLazyOpenRelayList, &tLists::setLazyCloseRelayList,
                           &tLists::setAntiConnectionRelayList}) {
      const tStatus2 outcome = OUTCOME((lists.*set)(otherA, otherB, u"K2", status));
      EXPECT_THAT(outcome, AllOf(HasCode(kStatusPairKeyTaken), IsDescribedAs(described)));
    }
    // The lookups do not report the shared key. They treat the second pair as unknown, in either
    // order of its names.
    EXPECT_THAT(OUTCOME(lists.getRelayActionsForConnect(otherB, otherA, status)),
                FailedAt(-223100, "tRelayActionsForDirectConnection", 334));
    EXPECT_THAT(OUTCOME(lists.getRelayActionsForDisconnect(otherA, otherB, status)),
                FailedAt(-223100, "tRelayActionsForDirectConnection", 426));
    // The refused calls left no K2 behind in the list of the first pair.
    EXPECT_EQ(textOf(lists.getRelayActionsForConnect(b, a, status)), "+K1");
    EXPECT_OK(status);
  }
}

TEST(DirectConnections, TakeAPairInAnySpellingForItself) {
  tStatus2 status;
  tRelayActionsForDirectConnection lists(status);
  lists.setRelayList(u"\u00DF", u"c\u00E9", u"K1", status);
  // The same pair as above, reversed and in capitals, so the lazy list joins the existing entry
  // instead of being refused.
  lists.setLazyCloseRelayList(u"C\u00C9", u"SS", u"K2", status);
  EXPECT_EQ(textOf(lists.getRelayActionsForConnect(u"ss", u"C\u00E9", status)), "+K1 +K2");
  EXPECT_OK(status);
}

TEST(MUXList, ReservesTheHopsToTheInputsOfTheFirstDefinition) {
  // m is defined twice, the second time as M with the input c. The first definition stands, and
  // its unknown input nope causes no error.
  tSmallSwitch model("m-a m-b m-c m<a,nope,b M<c");
  tStatus2 good;
  const tMUXList& muxList = model.getMUXListRef(good);
  EXPECT_TRUE(muxList.isMUXInputChannelInList(u"M", u"B", good));
  EXPECT_FALSE(muxList.isMUXInputChannelInList(u"m", u"c", good));
  // The order of the arguments matters here: the MUX channel comes first, then the input.
  EXPECT_FALSE(muxList.isMUXInputChannelInList(u"a", u"m", good));

  // Closed first to show that reserving removes the hop whatever its state, and that unreserving
  // brings it back open, as a-m=0.
  model.matrix().setHopClosed(u"m", u"a");
  muxList.reserveMUXInputChannels(u"m", model.matrix(), good);
  EXPECT_EQ(connectionsOf(model, true), "c-m=0");
  muxList.unreserveMUXInputChannels(u"m", model.matrix(), good);
  EXPECT_EQ(connectionsOf(model, true), "a-m=0 b-m=0 c-m=0");
  EXPECT_OK(good);

  // a is an input but has no definition of its own, which is an error here.
  EXPECT_THAT(OUTCOME(muxList.reserveMUXInputChannels(u"a", model.matrix(), status)),
              FailedAt(-223113, "tMUXList", 155));
}

}  // namespace
}  // namespace nRELVO100
