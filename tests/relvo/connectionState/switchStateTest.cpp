/*
 * Runs a switch state through its life: stored as bytes, read back, copied, bound to hardware,
 * then marked dirty or clean. The helpers turn objects into bytes and short texts into blocks, so
 * that a test can write a whole stream by hand and compare it byte for byte. The fixture holds two
 * states: `filled` has routes, settings and a bound tHardware, while `fresh` is empty and unbound
 * until a test binds it. Since tHardware plays all three collaborators, its log shows the order of
 * their calls across their interfaces.
 */
#include <functional>
#include <optional>

#include "common/status.h"
#include "relvo/connectionState/tSmallSwitch.h"
#include "support/allocations.h"

namespace nRELVO100 {
namespace {

using tBlock = nQVBROD100::tGrowableControlParameterBlock;
using tBytes = std::vector<u8>;

const tGUID kDevice = tYZGUID{1};

template <typename T>
tBytes bytesOf(const T& object) {
  tStatus2 status;
  tBlock block;
  object.serialize(block, status);
  EXPECT_OK(status);
  return {block.getBuffer().begin(), block.getBuffer().end()};
}

tBlock blockOf(std::span<const u8> bytes) {
  tStatus2 status;
  tBlock block;
  block.writeBytes(bytes, status);
  return block;
}

template <typename T>
tStatus2 readInto(T& object, std::span<const u8> bytes) {
  tStatus2 status;
  tBlock block = blockOf(bytes);
  object.deserialize(block, status);
  // A read that succeeds must use up its whole block, so a reader that stops early fails here even
  // if the test looks only at the status. After a fatal status the rest may stay unread.
  EXPECT_TRUE(status.isFatal() || block.getUnreadSize() == 0);
  return status;
}

// Blanks part the items: 7 is a u32, 7b a byte, 7q a u64, and 'text a wide string.
tBytes stream(const std::string& text) {
  // Items must be parted by exactly one blank, since two in a row would give an empty item, which
  // has no last character to test. A lone quote is how an empty string is written.
  tStatus2 status;
  tBlock block;
  for (const std::string& item : split(text, ' ')) {
    // The quote is tested first because names may end in b or q: 'ab is a string and not a byte.
    if (item[0] == '\'') {
      block.writeWideString(wide(item.substr(1)), status);
    } else if (item.back() == 'b') {
      // std::stoi stops at the first character that is no digit, so "4b" gives 4 without cutting
      // off the suffix.
      block.writeU8(static_cast<u8>(std::stoi(item)), status);
    } else if (item.back() == 'q') {
      block.writeU64(std::stoull(item), status);
    } else {
      // Parsed as a signed 64-bit number and then narrowed, so that -1 can stand for 0xFFFFFFFF.
      block.writeU32(static_cast<u32>(std::stoll(item)), status);
    }
  }
  return {block.getBuffer().begin(), block.getBuffer().end()};
}

// All three collaborators. Transitions and what follows them go into one log.
class tHardware : public iCommand, public iImmediateModePrimitive, public tModuleStatus {
 public:
  void bind(tSwitchState& state, tStatus2& status) { state.initialize(this, this, this, kDevice, status); }

  void getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState&, tSwitchStateTransition transition,
                                        tSwitchStateTransitionOptimizationType optimization, tStatus2&) override {
    // Packs both arguments into one word that executeCommands() later logs: transition 1 with
    // optimization 0 becomes "run10", and transition 0 with optimization 1 becomes "run1".
    words.push_back(10 * transition + optimization);
  }
  void executeCommands(const tCommandWords& words, tStatus2& status) override {
    // at() throws if commands are executed that were not first fetched from
    // getSwitchStateTransitionCommands().
    append(log, "run" + std::to_string(words.at(0)));
    // The run is logged before the outcome is recorded, so a failing run shows in the log too. A
    // negative outcome acts as an error, a positive one as a warning.
    if (outcome != 0) tFailure{outcome, {"hardware"}, 1}.record(tDescription(), status);
  }
  u32 needsModuleStatusUpdate(tStatus2&) override { return reportsExecutions; }
  void onSwitchStateDirty(tStatus2&) override { append(log, "dirty"); }
  void onCommandsExecuted(tStatus2&) override { append(log, "executed"); }

  void getImmediateCommands(u32, u32, u32, tSwitchState&, tCommandWords&, tStatus2&) override {}
  u32 getImmediateCommands(const tRelayActions&, tCommandWords&, tSwitchState&, u32, tStatus2&) override { return 0; }
  void getScanningCommands(const tRelayActions&, tActionTableSpecification*, tCommandWords&, tSwitchState&,
                           tStatus2&) override {}
  u32 getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2&) override { return 0; }

  std::string log;
  i32 outcome = 0;
  bool reportsExecutions = false;
};

// The stream of the model of StreamsItsMembersInOrder. Its form stays, so that a state stored before reads as it did.
constexpr char kStreamOfAModel[] =
    "0 "
    "1 0 0 0 1q 0 8 1q 0 0 0 0 0 "                           // relay state
    "1q 'ab 0 1q 5 1 "                                       // relays
    "1 'a 1 'b "                                             // MUXes
    "2 4b 3b 4b 2 'a 'b 2q 'a 'b 1 2 1 0 1 'b->a 0 "         // matrix
    "2q 'a 10439 'a ' 1 1 1q 'ab 0 'b 10440 'a ' 0 0 0q 1 "  // channels
    "1 'ab 'ab 'o 'c 'x 0 2 6 111 0 'ab 7 111 0 'x "         // direct lists
    "-1 -1 0 -1 -1 -1 0 -1 'top 1 0 10227 -2 0 0 0 0";

class SwitchState : public testing::Test {
 protected:
  SwitchState() {
    EXPECT_OK(filled.request("a-b m-c"));
    // Bank 0, index 1 is the relay r1r2: tSmallSwitch numbers relays from 0 in the order of the
    // hops, and r1-r2 is the second. This and the settings below replace defaults, so that a
    // member lost in a stream or copy shows up.
    filled.getRelayStateRef(status).setRelay(0, 1, 1, 0, status);
    filled.getTimingInfoRef(status).setCloseSettlingTime(300, status);
    filled.getTopologyNameRef(status) = u"A topology";
    filled.getxx28MakeSureHWIsResetBeforeScanningInIndepRef(status) = 0;
    filled.getIsNonLatchingSwitchRef(status) = 1;
    filled.getRelayDriveLimitOverrideRef(status) = 25;
    filled.setBreakMode(nQVTQXA100::kBreakBeforeMake, status);
    filled.setPwrDownLatchRelaysAfterSettling(1, status);
    // The collaborators must be bound before initializeHardware(), which fails without them.
    // Together the two calls leave "dirty run10" in the log, and tests that compare the log must
    // count it in or clear it.
    hardware.bind(filled, status);
    filled.initializeHardware(status);
  }

  // The order of these members matters: `fresh` takes `status` in its initializer, and `hardware`
  // must outlive `filled`, which is bound to it.
  tStatus2 status;
  tHardware hardware;
  tSmallSwitch filled{"a-r1:2 r1-r2 r2-b c-m m-d a-c m<c,d *a &a"};
  tSwitchState fresh{kRelayStateClass, status};
};

TEST_F(SwitchState, StreamsItsMembersInOrder) {
  tSmallSwitch model("a-b:5 a<b *a &a");
  // Asked for as b-a so that the direction shows: the stream holds the path as the indices 1 0 and
  // its key as b->a.
  ASSERT_OK(model.request("b-a"));
  model.getRelayNamesAndIDRef(status).getRelayInformationRef(u"ab", status).closedCounting = 1;
  // Set for b alone, so the last figure of the channel entries is 0 for a and 1 for b.
  model.data(u"b").reservedForRouting = 1;
  model.getTopologyNameRef(status) = u"top";
  model.getRelayActionsForDirectConnectionRef(status).setLazyOpenRelayList(u"a", u"b", u"o", status);
  model.getRelayActionsForDirectConnectionRef(status).setLazyCloseRelayList(u"a", u"b", u"c", status);
  model.getRelayActionsForDirectConnectionRef(status).setAntiConnectionRelayList(u"a", u"b", u"x", status);
  // The result is dropped, as the call is made for what it leaves behind: the entry's second cache
  // then streams as two actions, which open ab and close x. The first cache, for connecting, stays
  // empty and streams as 0.
  model.getRelayActionsForDirectConnectionRef(status).getRelayActionsForDisconnect(u"a", u"b", status);

  EXPECT_EQ(bytesOf(model), stream(kStreamOfAModel));
}

TEST_F(SwitchState, ReadsAStoredStreamAsItWasWritten) {
  ASSERT_OK(readInto(fresh, stream(kStreamOfAModel)));
  EXPECT_EQ(bytesOf(fresh), stream(kStreamOfAModel));
  const tRelayActionsForDirectConnection& lists = fresh.getRelayActionsForDirectConnectionRef(status);
  // Asked for in the other order and another case than the stored key "ab", which must not matter.
  // The order of the actions counts: the anti-connection and lazy-open relays open before the
  // others close.
  EXPECT_EQ(textOf(lists.getRelayActionsForConnect(u"B", u"a", status)), "-x -o +ab +c");
  EXPECT_OK(status);
}

// The channels are ab, c, a, x, bc and "\u00DF", which folds to "ss". An entry is a key, four lists and two empty
// caches.
TEST_F(SwitchState, GivesAStreamedRelayListOnlyToThePairOfChannelsThatItsKeySplitsInto) {
  tSmallSwitch model("ab-c a-x bc-x x-\u00DF");
  const tSwitchChannelDataMap& channels = model.channels().getMapRef(status);
  // The channels are passed in because a key is two names run together, with no mark where the
  // first one ends.
  const auto read = [&](tRelayActionsForDirectConnection& lists, const char* entries) {
    tBlock block = blockOf(stream(entries));
    tStatus2 outcome;
    lists.deserialize(block, channels, outcome);
    return outcome;
  };

  tRelayActionsForDirectConnection lists(status);
  ASSERT_OK(read(lists, "2 'AX 'k1 ' ' ' 0 0 'SSX 'k2 ' ' ' 0 0"));
  EXPECT_EQ(textOf(lists.getRelayActionsForConnect(u"x", u"a", status)), "+k1");
  EXPECT_EQ(textOf(lists.getRelayActionsForConnect(u"x", u"\u00DF", status)), "+k2");
  EXPECT_OK(status);

  // In turn: a key that splits in two ways, as a+bc or ab+c; the same in capitals; the names in
  // the wrong order; a name that is no channel; and one pair given twice in different case.
  const struct {
    const char* entries;
    testing::Matcher<tStatus2> outcome;
  } kRefused[] = {
      {"1 'abc 'k1 ' ' ' 0 0",
       testing::AllOf(HasCode(kStatusPairKeyTaken), IsDescribedAs(R"(channels: ["a", "bc"], channels: ["ab", "c"])"))},
      {"1 'ABC 'k1 ' ' ' 0 0",
       testing::AllOf(HasCode(kStatusPairKeyTaken), IsDescribedAs(R"(channels: ["A", "BC"], channels: ["AB", "C"])"))},
      {"1 'xa 'k1 ' ' ' 0 0",
       testing::AllOf(HasCode(-223100), IsDescribedAs(R"(text: "xa")"))},  // not the smaller name first
      {"1 'ay 'k1 ' ' ' 0 0", testing::AllOf(HasCode(-223100), IsDescribedAs(R"(text: "ay")"))},
      {"2 'ax 'k1 ' ' ' 0 0 'AX 'k2 ' ' ' 0 0", HasCode(-223100)},
  };
  for (const auto& [entries, outcome] : kRefused) {
    tRelayActionsForDirectConnection refused(status);
    EXPECT_THAT(read(refused, entries), outcome) << entries;
    tStatus2 lookup;
    // A refused stream must leave no list behind under the ambiguous key, where either pair could
    // pick up the other's relays.
    refused.getRelayActionsForConnect(u"a", u"bc", lookup);
    EXPECT_THAT(lookup, HasCode(-223100)) << entries;
  }

  // The model's own stream holds the key of ab and c, which a and bc share.
  EXPECT_THAT(readInto(fresh, bytesOf(model)), HasCode(kStatusPairKeyTaken));
}

TEST_F(SwitchState, SurvivesAStreamAndACopyWithItsRoutes) {
  ASSERT_OK(readInto(fresh, bytesOf(filled)));
  tSwitchState copy(filled, status);
  ASSERT_OK(status);
  // This setting is not part of the stream, so the state that was read has the default 0, while
  // the copy takes it over.
  EXPECT_EQ(fresh.getPwrDownLatchRelaysAfterSettling(status), 0u);
  EXPECT_EQ(copy.getPwrDownLatchRelaysAfterSettling(status), 1u);

  const tBytes original = bytesOf(filled);
  for (tSwitchState* const state : {&fresh, &copy}) {
    EXPECT_EQ(bytesOf(*state), original);  // No two of these names share a bucket.
    EXPECT_FALSE(state->isDirty(status));

    // The ends are swapped against the request "a-b m-c" that made the routes. Finding the relays
    // to open shows that paths survive, and not just cells.
    tTerminalActions actions = terminalActions("~b-a ~c-m");
    tRelayActions output;
    tPathManager::getRelayActions(actions, output, *state, filled.reservation, status);
    EXPECT_EQ(textOf(output), "-ar1 -r1r2 -r2b -cm");
    EXPECT_EQ(connectionsOf(*state), "");
    // Changes the relays of the state at hand, so that the last comparison of bytes would reveal a
    // relay state shared with `filled`.
    state->getRelayStateRef(status).reset(status);
  }
  EXPECT_EQ(bytesOf(filled), original);

  copy.setDirty(status);
  // The first two entries come from the fixture. The last shows that a copy keeps its
  // collaborators, and that the route search above did not call them.
  EXPECT_EQ(hardware.log, "dirty run10 dirty");
  EXPECT_OK(status);
}

TEST_F(SwitchState, KeepsTheDeviceItKnows) {
  const tGUID other = tYZGUID{2};
  fresh.initialize(&hardware, &hardware, &hardware, other, status);
  EXPECT_OK(readInto(fresh, bytesOf(filled)));
  EXPECT_EQ(fresh.getDeviceGUID(status), other);
}

TEST_F(SwitchState, RefusesAStreamCutAtAnyByteAndCanStillReadAWholeOne) {
  const tBytes whole = bytesOf(filled);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // One state per cut takes both reads, so whatever the failed one left behind must not leak
    // into the whole one. Until then the state counts as dirty.
    tSwitchState state(kRelayStateClass, status);
    ASSERT_THAT(readInto(state, std::span(whole).first(size)), HasCode(kStatusBlockExhausted)) << size;
    EXPECT_TRUE(state.isDirty(status));
    ASSERT_OK(readInto(state, whole));
    ASSERT_EQ(bytesOf(state), whole) << size;
  }
}

TEST_F(SwitchState, TakesLittleMemoryAndStaysSafeWhicheverByteOfAStreamIsDamaged) {
  const tBytes whole = bytesOf(filled);
  for (std::size_t position = 0; position < whole.size(); ++position) {
    // One mask flips the lowest bit and the other all eight: a count of 2 becomes 3 or 253. In a
    // high byte of a count, this asks for a huge number of items.
    for (const u8 damage : {0x01, 0xFF}) {
      tBytes damaged = whole;
      damaged[position] ^= damage;
      tBlock block = blockOf(damaged);
      tStatus2 outcome;
      tSwitchState state(kRelayStateClass, outcome);
      // Created after the block and the state, so that it watches the read. The limit fails a
      // reader that reserves room for a damaged count before it has seen the items.
      const tAllocationWatch watch;
      state.deserialize(block, outcome);
      ASSERT_LT(watch.largest, 4 * whole.size()) << position;

      // The outcome of the read is ignored on purpose: whatever it left in the state, a search
      // through it must not crash.
      for (const char* const request : {"~a-b", "~m-c", "a-b", "[a-c]"}) {
        tTerminalActions actions = terminalActions(request);
        tRelayActions output;
        tTestReservation reservation;
        tStatus2 any;
        tPathManager::getRelayActions(actions, output, state, reservation, any);
      }
    }
  }
}

TEST_F(SwitchState, RefusesAMatrixThatContradictsItself) {
  // Each text gives the size, the cells of one triangle, the names by index, the listed names with
  // a u64 count, the paths, and the path keys with their numbers.
  const char* const kContradictions[] = {
      "2 4b 0b 4b 1 'a 2q 'a 'b 0 0",                          // fewer indexed names than rows
      "2 4b 0b 4b 2 'a 'b 3q 'a 'b 'c 0 0",                    // more listed names
      "2 4b 0b 4b 2 'a 'b 2q 'a 'c 0 0",                       // other names
      "2 4b 0b 4b 2 'É 'é 2q 'É 'é 0 0",                       // one name twice
      "2 4b 0b 4b 2 'a 'b 2q 'a 'b 1 2 0 2 1 'a->b 0",         // a path's index
      "2 4b 0b 4b 2 'a 'b 2q 'a 'b 1 2 0 1 1 'a->b 1",         // a path's number
      "2 4b 0b 4b 2 'a 'b 2q 'a 'b 1 2 0 1 2 'a->b 0 'b->a 0"  // one number twice
  };
  const tBytes before = bytesOf(filled.matrix());
  for (const char* const text : kContradictions) {
    EXPECT_THAT(readInto(filled.matrix(), stream(text)), HasCode(-223100)) << text;
    // A refused matrix is left as it was, so the same object can serve for all the cases.
    EXPECT_EQ(bytesOf(filled.matrix()), before);
  }
}

TEST_F(SwitchState, RefusesChannelsThatAreNotThoseOfTheMatrix) {
  // addChannels() replaces the set but leaves the matrix with a and b. The channels then are one
  // too few, one too many, or as many but with another name.
  for (const char16_t* const names : {u"a", u"a,b,c", u"a,c"}) {
    tSmallSwitch model("a-b");
    model.channels().addChannels(names, status);
    EXPECT_THAT(readInto(fresh, bytesOf(model)), HasCode(-223100));
  }
}

TEST_F(SwitchState, KeepsCellsWithTheirChannelsWhenTheWritersIndexHadSplit) {
  tSmallSwitch model("a-b");
  std::string many;
  // Enough names to make the index grow. The second round goes back to three, but their order
  // still bears the mark of the growth.
  for (int i = 0; i < 1500; ++i) append(many, "ch" + std::to_string(i), ',');
  for (const std::string& names : {many, std::string("a,b,{")}) {
    model.channels().addChannels(wide(names), status);
    model.matrix().initializeMatrix(model.channels(), status);
  }
  // Guards the premise: if both orders were equal, the test would pass without showing that cells
  // follow names and not positions.
  ASSERT_NE(model.matrix().getChannelNames(), tSmallSwitch("a-b b-{").matrix().getChannelNames());
  model.matrix().allowDirectConnection(u"a", u"b");

  ASSERT_OK(readInto(fresh, bytesOf(model)));
  EXPECT_TRUE(fresh.getConnectionStateMatrixRef(status).isDirectConnectionPossible(u"a", u"b"));
  EXPECT_EQ(connectionsOf(fresh, true), "a-b=0");
}

TEST_F(SwitchState, ReportsRunningOutOfMemoryAtAnyAllocation) {
  const tBytes whole = bytesOf(filled);
  for (tAllocationSweep sweep; sweep.next();) {
    tBlock block = blockOf(whole);
    tStatus2 outcome;
    std::optional<tSwitchState> read;
    std::optional<tSwitchState> copy;
    // The input block is built outside, so that the failures hit the constructor, the read and the
    // copy. The copy is tried even after a failed read, and the error must pass through it.
    sweep.run([&] {
      read.emplace(kRelayStateClass, outcome);
      read->deserialize(block, outcome);
      copy.emplace(*read, outcome);
    });
    if (!sweep.hasFailed()) break;
    // Sorting makes do without its buffer.
    if (outcome.isFatal()) {
      ASSERT_THAT(outcome, HasCode(kStatusOutOfMemory));
    } else {
      ASSERT_EQ(bytesOf(*copy), whole);
    }
  }
}

TEST_F(SwitchState, NeedsARelayStateClassAndAllItsCollaborators) {
  const std::pair<std::function<void(tStatus2&)>, testing::Matcher<tStatus2>> kCases[] = {
      {[](tStatus2& s) { tSwitchState("nRELVO100::tNothing", s); }, HasCode(kStatusUnknownClass)},
      {[](tStatus2& s) { tSwitchState("nRELVO100::tAnalogBusLines", s); }, HasCode(kStatusWrongClass)},
      {[&](tStatus2& s) { fresh.initialize(&hardware, nullptr, &hardware, kDevice, s); },
       FailedAt(-223100, "tSwitchState", 560)},
      {[&](tStatus2& s) { fresh.setDirty(s); }, FailedAt(-223100, "tSwitchState", 353)},
      {[&](tStatus2& s) { fresh.initializeHardware(s); }, FailedAt(-223100, "tSwitchState", 432)},
      {[&](tStatus2& s) { fresh.restoreSwitchState(kOptimizationOpenThenClose, s); },
       FailedAt(-223100, "tSwitchState", 493)},
  };
  for (const auto& [operation, expected] : kCases) {
    tStatus2 outcome;
    operation(outcome);
    EXPECT_THAT(outcome, expected);
  }
}

TEST_F(SwitchState, BecomesCleanOnlyByATransitionWithoutFailureOrWarning) {
  hardware.log.clear();
  hardware.bind(fresh, status);
  for (const i32 code : {7, -7}) {
    hardware.outcome = code;
    tStatus2 outcome;
    fresh.resetSwitch(outcome);
    // The device is added to the description of an error, but not to that of a warning. Both leave
    // the state dirty.
    EXPECT_THAT(outcome, IsDescribedAs(code < 0 ? "device: " + kDevice.toString() : ""));
    EXPECT_TRUE(fresh.isDirty(status));
  }

  hardware.outcome = 0;
  hardware.reportsExecutions = true;
  fresh.restoreSwitchState(kOptimizationOpenThenClose, status);
  fresh.restoreSwitchState(kOptimizationOpenThenClose, status);
  fresh.initializeHardware(status);
  EXPECT_FALSE(fresh.isDirty(status));
  // Five calls give four runs, so one of them finds nothing left to do. "executed" first appears
  // after run11, as reportsExecutions was still off during the resets.
  EXPECT_EQ(hardware.log, "dirty run10 dirty run10 run11 executed run1 executed");
}

}  // namespace
}  // namespace nRELVO100
