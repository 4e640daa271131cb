/*
 * Writes small switch and topology files into a temporary directory, has tTopology read them into
 * a tSwitchState, and checks the relays, channels, cells, relay actions and errors that result.
 * The fixture points the directory variable at that temporary directory. Its read() writes both
 * files, makes a fresh state and status and then reads; tests that need only some of these steps
 * call writeBoth(), renew() and readAgain() themselves. Status and state are shared by the helpers
 * and renewed together, since a failed read leaves its error in the one and may leave the other
 * partly filled. Further tests cover the client lists, the parsing of numbers and the sorter.
 */
#include <thread>

#include "platform/os/codePages.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/topology/tIniTextWrapper.h"
#include "relvo/topology/tNaturalOrderSorter.h"
#include "relvo/topology/tTopology.h"
#include "support/allocations.h"
#include "support/fifo.h"
#include "support/status.h"
#include "support/tTemporaryDirectory.h"

namespace nRELVO100 {
namespace {

using nQVTQXS100::toUTF8;
using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

// Most cases add a few lines to these.
constexpr char kRelays[] = "[SwitchNames]|k1=0|k2=1|k3=9|k4=10|";
// Lines added behind these without a section header still belong to [ChannelList]. A further Names
// key then takes the place of this one, which the tests with channels of their own rely on.
constexpr char kChannels[] = "[ChannelList]|Names=a,b,c|";

constexpr char kFullSwitchFile[] =
    "[Misc]|relayClosedCounting=3|isNonLatchingSwitch=1|relayDriveLimit=25|[AnalogBusRelays]|k2=4,5";
// a->c= has no value and counts as no entry, while b->c="" makes a direct connection that needs no
// relay. Some names are written in capitals, such as C, K3 and A->B, and have to be found all the
// same.
constexpr char kFullTopologyFile[] =
    "[ShareableChannelList]|C=k2,k3|"
    "[ConnectionList]|a->b=k1|b->c=\"\"|a->c=|"
    "[LazyOpenConectionList]|b->a=k2|[LazyCloseConectionList]|a->b=k3|[AntiConnectionList]|A->B=k4|"
    "[MuxList]|b=a,c|[RovanReservedForRoutingChannels]|Names=b|[InitialState]|Close=k1,K3|"
    "[InitiallyConnectedChannelState]|a->b=1|c->a=1|[Misc]|makeSureHWisResetBeforeScanningInIndep=2";

class Topology : public testing::Test {
 protected:
  // A bar ends a line.
  tName write(const std::string& name, std::string text) const {
    std::replace(text.begin(), text.end(), '|', '\n');
    return nQVTQXS100::fromUTF8(directory.write("TopFiles/folder/" + name, text));
  }

  void writeBoth(const std::string& switchLines, const std::string& topologyLines) const {
    write("switch.shw", kRelays + switchLines);
    write("topology.top", kChannels + topologyLines);
  }

  void renew() {
    status.clear();
    state.emplace("nRELVO100::tRegisterBasedRelayState", status);
  }

  void readAgain() { topology.readFilesAndSetSwitchState(folder, switchFile, topologyFile, u"Name", *state, status); }

  void read(const std::string& switchLines, const std::string& topologyLines) {
    writeBoth(switchLines, topologyLines);
    renew();
    readAgain();
  }

  // The cells a-b, a-c and b-c.
  std::vector<int> cells() {
    // A cell is 4 for a pair without a direct connection and 0 for one that has it. An initial
    // connection adds 3: in EverySectionReachesTheState a-b goes from 0 to 3 and a-c from 4 to 7.
    const tConnectionStateMatrix& matrix = state->getConnectionStateMatrixRef(status);
    const auto cell = [&](const tName& x, const tName& y) {
      return matrix.getRow(matrix.findChannel(x).value())[matrix.findChannel(y).value()];
    };
    return {cell(u"a", u"b"), cell(u"a", u"c"), cell(u"b", u"c")};
  }

  std::string closedRelays() {
    std::string names;
    for (const tName name : {u"k1", u"k2", u"k3", u"k4"}) {
      if (state->getRelayStateRef(status).isRelayClosed(name, state->getRelayNamesAndIDRef(status), status)) {
        names += toUTF8(name);
      }
    }
    return names;
  }

  const tSwitchChannelData& channel(const tName& name) {
    return state->getSwitchChannelsRef(status).getSwitchChannelDataRef(name, status);
  }

  const tRelayInformation& relay(const tName& name) {
    return state->getRelayNamesAndIDRef(status).getRelayInformationRef(name, status);
  }

  // "+k1" closes, "-k1" opens.
  std::string actionsToConnect(const tName& a, const tName& b) {
    std::string text;
    for (const tRelayAction& action :
         state->getRelayActionsForDirectConnectionRef(status).getRelayActionsForConnect(a, b, status)) {
      text += (action.type == tAction::kCloseRelay ? "+" : "-") + toUTF8(action.relayName);
    }
    return text;
  }

  const tTemporaryDirectory directory;
  const tScopedVariable variable{tTopology::kDirectoryVariable, directory.path().string().c_str()};
  const tName folder = u"folder", switchFile = u"switch", topologyFile = u"topology";
  tStatus2 status;
  const tTopology topology{status};
  std::optional<tSwitchState> state;
};

TEST_F(Topology, EverySectionReachesTheState) {
  read(kFullSwitchFile, kFullTopologyFile);
  ASSERT_OK(status);

  EXPECT_EQ(state->getTopologyNameRef(status), u"Name");
  EXPECT_EQ(state->getIsNonLatchingSwitchRef(status), 1u);
  EXPECT_EQ(state->getRelayDriveLimitOverrideRef(status), 25);
  EXPECT_EQ(state->getxx28MakeSureHWIsResetBeforeScanningInIndepRef(status), 2u);
  EXPECT_EQ(state->getRelayStateRef(status).relayClosedCounting, 3u);

  EXPECT_EQ(relay(u"k3").relayID, 9u);
  EXPECT_EQ(relay(u"k3").closedCounting, 1u);
  EXPECT_THAT(relay(u"k2").analogBusLines, ElementsAre(4, 5));
  EXPECT_EQ(closedRelays(), "k1k3");
  // Bank 1, bit 1 is id 8 + 1 = 9, which is k3. [InitialState] closes it, and that does not count
  // as a use.
  EXPECT_EQ(state->getRelayStateRef(status).findRelay(1, 1)->useCount, 0u);

  EXPECT_EQ(channel(u"c").shareable, 1u);
  EXPECT_THAT(channel(u"c").sharingRelays, ElementsAre(u"k2", u"k3"));
  EXPECT_EQ(channel(u"b").reservedForRouting, 1u);
  EXPECT_EQ(channel(u"a").shareable + channel(u"a").reservedForRouting, 0u);
  EXPECT_TRUE(state->getMUXListRef(status).isMUXInputChannelInList(u"b", u"c", status));

  EXPECT_THAT(cells(), ElementsAre(3, 7, 0));
  EXPECT_EQ(state->getConnectionStateMatrixRef(status).getPaths().size(), 2u);
  // The anti connection opens k4 and the lazy open list k2, before the connection closes k1 and
  // the lazy close list k3. The keys a->b, b->a and A->B all mean this one pair.
  EXPECT_EQ(actionsToConnect(u"a", u"b"), "-k4-k2+k1+k3");
  EXPECT_OK(status);
}

TEST_F(Topology, AllButTheChannelListIsOptional) {
  read("", "[RovanReservedForRoutingChannels]|[InitialState]|Open=k1");
  ASSERT_OK(status);
  EXPECT_EQ(state->getIsNonLatchingSwitchRef(status), 0u);
  EXPECT_EQ(state->getxx28MakeSureHWIsResetBeforeScanningInIndepRef(status), 0u);
  EXPECT_EQ(relay(u"k1").closedCounting, 0u);
  EXPECT_EQ(closedRelays(), "");
  EXPECT_THAT(cells(), ElementsAre(4, 4, 4));

  // Section names are matched with their case, so this file counts as having no channel list.
  write("topology.top", "[channellist]|Names=a");
  renew();
  readAgain();
  EXPECT_THAT(status, FailedAt(-223139, "tIniTextWrapper", 109));
}

TEST_F(Topology, TheLaterKeyInByteOrderSetsAPairsRelays) {
  // "a->b" sorts before "b->a", and both mean the same pair, so k2 is set last although its line
  // comes first in the file.
  read("", "[ConnectionList]|b->a=k2|a->b=k1");
  EXPECT_EQ(actionsToConnect(u"a", u"b"), "+k2");
}

TEST_F(Topology, TheDriveLimitIsANumberOrAWord) {
  // An empty or blank value and the word default give -2, and infinite gives -1. The number -1
  // itself is refused, as is Default with a capital; AMalformedFileIsRefused has both.
  for (const auto& [text, limit] :
       {std::pair{"", -2}, {"\"\"", -2}, {"\" \"", -2}, {"default", -2}, {"infinite", -1}, {"0", 0}, {"+12", 12}}) {
    read(std::string("[Misc]|relayDriveLimit=") + text, "");
    EXPECT_OK(status) << text;
    EXPECT_EQ(state->getRelayDriveLimitOverrideRef(status), limit) << text;
  }
}

TEST_F(Topology, AMalformedFileIsRefused) {
  // `file` and `line` are the place in the sources that reports the error, so they have to follow
  // when that code moves. 2147483648 is the first number beyond a signed 32-bit integer, and K1 is
  // refused because k1 already exists and case makes no difference.
  const struct {
    const char *switchLines, *topologyLines;
    i32 code;
    const char* file;
    u32 line;
  } kCases[] = {
      {"k5=12abc", "", -223139, "tIniTextWrapper", 147},
      {"k5=2147483648", "", -223139, "tIniTextWrapper", 147},
      {"k5=\"\"", "", -223139, "tIniTextWrapper", 167},
      {"K1=5", "", -223100, "tRelayNamesAndID", 49},
      {"[Misc]|isNonLatchingSwitch=yes", "", -223139, "tIniTextWrapper", 147},
      {"[Misc]|relayDriveLimit=-1", "", -223139, "tTopology", 974},
      {"[Misc]|relayDriveLimit=Default", "", -223139, "tTopology", 1014},
      {"[AnalogBusRelays]|k1=\"\"", "", -223139, "tIniTextWrapper", 244},
      {"[AnalogBusRelays]|k1=-1", "", -223100, "tRelayInformation", 98},
      {"[AnalogBusRelays]|k9=1", "", -200202, "tRelayNamesAndID", 90},
      {"", "[ConnectionList]|a-b=k1", -223139, "tTopology", 458},
      {"", "[ConnectionList]|a->=k1", -223100, "tRelayActionsForDirectConnection", 72},
      {"", "[AntiConnectionList]|->b=k1", -223100, "tRelayActionsForDirectConnection", 130},
      {"", "[LazyOpenConectionList]|a->b=\"\"", -223139, "tIniTextWrapper", 244},
      {"", "[MuxList]|a=\"\"", -223139, "tIniTextWrapper", 244},
      {"", "[RovanReservedForRoutingChannels]|Other=a", -223139, "tIniTextWrapper", 109},
      {"", "[InitialState]|Close=k1,k9", -200202, "tRelayNamesAndID", 90},
  };
  for (const auto& [switchLines, topologyLines, code, file, line] : kCases) {
    read(switchLines, topologyLines);
    EXPECT_THAT(status, FailedAt(code, file, line)) << switchLines << topologyLines;
  }

  read("k5=9", "");
  EXPECT_THAT(status, HasCode(-223100)) << "two relays with one id";
}

TEST_F(Topology, AnUnknownChannelIsNamedAndTouchesNoCell) {
  // The names in the errors show how keys are cut: at the first arrow, which leaves "b->c" as the
  // second channel of a->b->c, and without trimming blanks.
  for (const auto& [lines, name] : {
           std::pair{"[ConnectionList]|a->x=k1", "x"},
           {"[ConnectionList]|a -> b=k1", "a "},
           {"[ConnectionList]|a->b->c=k1", "b->c"},
           {"[ConnectionList]|a->=\"\"", ""},
           {"[LazyOpenConectionList]|x->a=k1", "x"},
           {"[LazyCloseConectionList]|x->a=k1", "x"},
           {"[AntiConnectionList]|x->a=k1", "x"},
           {"[InitiallyConnectedChannelState]|a->x=1", "x"},
           {"[ShareableChannelList]|x=k1", "x"},
           {"[RovanReservedForRoutingChannels]|Names=a, b", " b"},
       }) {
    read("", lines);
    EXPECT_THAT(status, HasCode(-200181)) << lines;
    EXPECT_THAT(status, IsDescribedAs(std::string("channel: \"") + name + '"')) << lines;
    EXPECT_THAT(cells(), ElementsAre(4, 4, 4)) << lines;

    // The lookup has handed out the record that all failed lookups share.
    EXPECT_EQ(channel(u"x").shareable + channel(u"x").reservedForRouting, 0u) << lines;
  }
}

TEST_F(Topology, APairKeyMaySpellAChannelInAnyCase) {
  // The file is read in the default code page, so both letters are written in it. The pair key
  // uses the small letter and the channel list the capital.
  const std::string capital = nOS::wideToMultiByte(nOS::kDefaultCodePage, u"\u00C9").value();
  const std::string small = nOS::wideToMultiByte(nOS::kDefaultCodePage, u"\u00E9").value();
  read("", "Names=a," + capital + "|[ConnectionList]|" + small + "->a=k1");
  ASSERT_OK(status);
  EXPECT_TRUE(state->getConnectionStateMatrixRef(status).isDirectConnectionPossible(u"a", u"\u00C9"));
  EXPECT_EQ(actionsToConnect(u"a", u"\u00C9"), "+k1");
}

// The keys of a section are read in byte order, so "a->bc" comes before "ab->c".
TEST_F(Topology, TwoPairsWhoseNamesJoinToOneTextCannotBothHaveRelays) {
  // Relays are kept under the joined names of a pair, here abc both times. In the first case a->bc
  // is read first and takes the key, so ab->c is refused; the error names the refused pair and
  // then the holder. Case and direction make no difference, as the other two cases show.
  const struct {
    const char* lines;
    const char* described;
  } kCases[] = {
      {"[ConnectionList]|ab->c=k1|a->bc=k2", R"(channels: ["ab", "c"], channels: ["a", "bc"])"},
      {"[ConnectionList]|ab->c=k1|a->bc=\"\"|[LazyOpenConectionList]|bc->a=k2",
       R"(channels: ["bc", "a"], channels: ["ab", "c"])"},
      {"[AntiConnectionList]|c->ab=k1|A->BC=k2", R"(channels: ["c", "ab"], channels: ["A", "BC"])"},
  };
  for (const auto& [lines, described] : kCases) {
    read("", std::string("Names=ab,c,a,bc|") + lines);
    EXPECT_THAT(status, AllOf(HasCode(kStatusPairKeyTaken), IsDescribedAs(described))) << lines;
  }

  // Without relays a->bc takes no key, so both pairs can be connected. Asking for its relay
  // actions still finds the key held by the other pair and fails.
  read("", "Names=ab,c,a,bc|[ConnectionList]|ab->c=k1|a->bc=\"\"");
  ASSERT_OK(status);
  EXPECT_TRUE(state->getConnectionStateMatrixRef(status).isDirectConnectionPossible(u"bc", u"a"));
  EXPECT_EQ(actionsToConnect(u"c", u"ab"), "+k1");
  EXPECT_EQ(actionsToConnect(u"a", u"bc"), "");
  EXPECT_THAT(status, FailedAt(-223100, "tRelayActionsForDirectConnection", 334));
}

TEST_F(Topology, ReinitializingRestoresRelaysAndCellsOnly) {
  read(kFullSwitchFile, kFullTopologyFile);
  // 0b10 closes k2 and opens k1, and the next line spoils the cell b-c, so that there is something
  // to restore.
  state->getRelayStateRef(status).setBank(0, 0b10, status);
  state->getConnectionStateMatrixRef(status).forbidDirectConnection(u"b", u"c");

  topology.initializeConnectionStateAndRelayState(folder, topologyFile, *state, status);
  EXPECT_EQ(closedRelays(), "k1k3");
  // a-b and a-c are 0 and 4 here, not 3 and 7 as after reading: the cells come back without the
  // initial connections, whose two paths stay.
  EXPECT_THAT(cells(), ElementsAre(0, 4, 0));
  EXPECT_EQ(state->getConnectionStateMatrixRef(status).getPaths().size(), 2u);
  EXPECT_EQ(actionsToConnect(u"a", u"b"), "-k4-k2+k1+k3");
  EXPECT_OK(status);

  // An empty [ConnectionList] is an error when reinitializing, although a file without that
  // section can be read.
  writeBoth("", "[ConnectionList]");
  topology.initializeConnectionStateAndRelayState(folder, topologyFile, *state, status);
  EXPECT_THAT(status, FailedAt(-223139, "tTopology", 590));
}

TEST_F(Topology, AFileThatCannotBeReadIsNamed) {
  std::vector<tName> paths{write("wide.shw", "\xFF\xFE[SwitchNames]"), tName(u"no\\such.shw")};
  const std::filesystem::path fifo = directory.path() / "fifo.shw";
  if (makeFIFO(fifo)) paths.push_back(nQVTQXS100::fromUTF8(fifo.string()));  // read, it would wait for a writer
  for (const tName& path : paths) {
    renew();
    tTopology::readFilesLocked(path, path, u"Name", *state, status);
    EXPECT_THAT(status, FailedAt(-200328, "tIniTextWrapper", 59));
    EXPECT_THAT(status, IsDescribedAs("file: \"" + toUTF8(path) + '"'));
  }
}

TEST_F(Topology, PathsLoseOneTrailingBackslash) {
  tName switchPath, topologyPath;
  // One backslash is taken off and no more: d followed by two keeps one, which gives two in a row
  // in the path.
  for (const auto& [value, start] : {std::pair{"d", u"d"}, {"d\\", u"d"}, {"d\\\\", u"d\\"}}) {
    const tScopedVariable changed(tTopology::kDirectoryVariable, value);
    tTopology::buildTopologyFilePaths(u"f", u"s", u"t", switchPath, topologyPath, status);
    EXPECT_EQ(switchPath, tName(start) + uR"(\TopFiles\f\s.shw)");
    EXPECT_EQ(topologyPath, tName(start) + uR"(\TopFiles\f\t.top)");
  }

  const tScopedVariable removed(tTopology::kDirectoryVariable, nullptr);
  tTopology::buildTopologyFilePaths(u"f", u"s", u"t", switchPath, topologyPath, status);
  EXPECT_THAT(status, FailedAt(-223111, "tTopology", 1114));
  EXPECT_THAT(status, IsDescribedAs(R"(file: "%QVMestraSwitchDir%\TopFiles\f\s.shw")"));
  EXPECT_EQ(switchPath, tName(u"d\\") + uR"(\TopFiles\f\s.shw)");  // as the last good call left them
  EXPECT_EQ(topologyPath, tName(u"d\\") + uR"(\TopFiles\f\t.top)");
}

TEST_F(Topology, ClientListsComeInNaturalOrder) {
  // Empty entries are left out and blanks kept, so com2=a,,b, gives a and b. An empty value in
  // quotes still yields a list with the key alone. [SFPOnlyMuxList] is ignored once [MuxList] has
  // an entry.
  const struct {
    const char* lines;
    std::vector<tNames> muxes, buses;
  } kCases[] = {
      {"[MuxList]|com10=\"\"|com2=a,,b,|com1=c , d", {{u"com1", u"c ", u" d"}, {u"com2", u"a", u"b"}, {u"com10"}}, {}},
      {"[MuxList]|x=a|[SFPOnlyMuxList]|y=b", {{u"x", u"a"}}, {}},
      {"[MuxList]|[SFPOnlyMuxList]|y=b", {{u"y", u"b"}}, {}},
      {"[AnalogBusList]|bus10=a|bus9=b", {}, {{u"bus9", u"b"}, {u"bus10", u"a"}}},
  };
  for (const auto& [lines, muxes, buses] : kCases) {
    writeBoth("", lines);
    std::vector<tNames> lists{{u"stale"}};
    tTopology::getMuxListForSFP(folder, topologyFile, lists, status);
    EXPECT_EQ(lists, muxes) << lines;
    tTopology::getAnalogBusList(folder, topologyFile, lists, status);
    EXPECT_EQ(lists, buses) << lines;
    EXPECT_OK(status);
  }

  std::vector<tNames> lists{{u"stale"}};
  tTopology::getAnalogBusList(folder, u"absent", lists, status);
  EXPECT_THAT(status, HasCode(-200328));
  EXPECT_THAT(lists, IsEmpty());
}

TEST_F(Topology, InitialPairsComeAsWrittenInByteOrder) {
  tNames pairs;
  // Capitals sort before small letters, so C->a is first. The keys are not checked, as "no arrow"
  // shows, but x->y= has no value and is dropped.
  writeBoth("", "[InitiallyConnectedChannelState]|b->c=1|a->b=1|no arrow=1|C->a=1|x->y=");
  tTopology::getInitiallyConnectedChannelState(folder, switchFile, topologyFile, pairs, status);
  EXPECT_THAT(pairs, ElementsAre(u"C->a", u"a->b", u"b->c", u"no arrow"));

  writeBoth("", "");
  tTopology::getInitiallyConnectedChannelState(folder, switchFile, topologyFile, pairs, status);
  EXPECT_THAT(pairs, IsEmpty());
  EXPECT_OK(status);
}

TEST_F(Topology, IdsAreStrictNumbersAndBusLinesLenientOnes) {
  // An id may have a sign and blanks around it, and -1 becomes 0xFFFFFFFF. Of a bus line the
  // leading number counts: x gives 0, 5y gives 5, and 99999999999 stops at 0x7FFFFFFF. Ids come in
  // the order of the names, so a's 12 is first.
  tIniTextWrapper file(write("numbers", "[SwitchNames]|b=-1|a= +12 |[AnalogBusRelays]|k=3, 4,x,5y,-2,99999999999"),
                       status);
  tNames names;
  std::vector<u32> ids;
  std::vector<std::vector<u32>> lineLists;
  file.getSwitchNames(names, ids, status);
  file.getAnalogBusRelays(names, lineLists, status);
  EXPECT_OK(status);
  EXPECT_THAT(ids, ElementsAre(12, 0xFFFFFFFF));
  EXPECT_THAT(lineLists, ElementsAre(ElementsAre(3, 4, 0, 5, 0xFFFFFFFE, 0x7FFFFFFF)));
}

TEST_F(Topology, RunningOutOfMemoryIsAFailureThatLeavesTheLockFree) {
  writeBoth(kFullSwitchFile, kFullTopologyFile);
  const tName name = u"A name too long for a short string";
  for (tAllocationSweep sweep; sweep.next();) {
    renew();
    std::vector<tNames> lists;
    sweep.run([&] {
      topology.readFilesAndSetSwitchState(folder, switchFile, topologyFile, name, *state, status);
      topology.initializeConnectionStateAndRelayState(folder, topologyFile, *state, status);
      tTopology::getMuxListForSFP(folder, topologyFile, lists, status);
    });

    // Not every failed allocation is a failure: sorting does without its scratch memory.
    if (status.isFatal()) {
      ASSERT_THAT(status, IsOkOrOutOfMemory(sweep.hasFailed()));
      renew();
      // A lock still held by this thread might let the same thread in again, so another one reads.
      // It would hang there if the lock had not been given back.
      std::thread([&] { readAgain(); }).join();
    }
    ASSERT_OK(status);
    ASSERT_EQ(actionsToConnect(u"a", u"b") + closedRelays(), "-k4-k2+k1+k3k1k3");
  }
}

TEST(NaturalOrderSorter, KeepsEqualNamesInOrderAndEmptyOnesLast) {
  tNaturalOrderSorter sorter;
  u32 next = 0;
  // The indexes are 0 to 4 in this order. ch1 has 2, the two ch2 have 1 and 4 and keep that order,
  // then come ch10 with 0 and the empty name with 3.
  for (const tName name : {u"ch10", u"ch2", u"ch1", u"", u"ch2"}) sorter.add(name, next++);

  std::vector<u32> order;
  for (const u32 index : sorter) order.push_back(index);
  EXPECT_THAT(order, ElementsAre(2, 1, 4, 0, 3));
}

}  // namespace
}  // namespace nRELVO100
