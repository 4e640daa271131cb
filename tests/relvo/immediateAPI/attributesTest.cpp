/*
 * Asks devices of a simulated rack for their attributes by number and checks the values, the error
 * codes and the JSON text that come back. The fixture supplies the rack, a shared status and
 * stringAttribute, which gives a failure as its code in decimal. Some tests first edit the rack's
 * files or add devices whose replies a script writes, so that odd names, a device without relays
 * and a six-card device can be asked in the same way. The last test repeats the string queries
 * while allocations fail, and again while the store is made to read itself anew at every look.
 */
#include <cjson/cJSON.h>

#include <filesystem>
#include <thread>

#include "platform/objects/tClass.h"
#include "platform/os/tSharedFile.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/iImmediateModeClient.h"
#include "tImmediateTest.h"

namespace {

using Attributes = tImmediateTest;
using tDocument = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The last argument makes cJSON refuse text that goes on after the JSON value, so a null pointer
// means that the whole answer was not one valid value.
tDocument parse(const std::string& text) { return {cJSON_ParseWithOpts(text.c_str(), nullptr, true), cJSON_Delete}; }

// The channel is looked up with regard to case, which plain cJSON_GetObjectItem ignores. A missing
// channel gives a null object, which the outer lookup passes on as null, and so -1, which cannot
// be mistaken for an ID because those start at 0.
int idIn(const tDocument& ids, const std::string& channel) {
  const cJSON* const id = cJSON_GetObjectItem(cJSON_GetObjectItemCaseSensitive(ids.get(), channel.c_str()), "id");
  return id ? id->valueint : -1;
}

TEST_F(Attributes, NumbersAreReadAndWrittenByTheirIds) {
  const struct {
    const char* device;
    u32 attribute;
    i32 code;
    u32 value;
  } kCases[] = {
      {"Carrier1Dev1", 10000, 0, 1}, {"Mux1", 10000, 0, 0},        {"Carrier1Dev1", 10001, 0, 2},
      {"Mux1", 10001, -200193, 99},  {"Mux1", 10002, 0, 0},        {"Mux1", 10003, 0, 0},
      {"Mux1", 11000, -223100, 99},  {"None", 10000, -200220, 99}, {nullptr, 10000, -223158, 99},
  };
  for (const auto& [device, attribute, code, expected] : kCases) {
    // 99 is a marker that no successful row expects, so the failing rows also prove that the
    // output is left untouched.
    u32 value = 99;
    EXPECT_EQ(getU32SwitchAttribute(device, attribute, &value), code) << attribute;
    EXPECT_EQ(value, expected) << attribute;
  }
  EXPECT_EQ(getU32SwitchAttribute("Mux1", 10000, nullptr), -223100);
  EXPECT_EQ(setU32SwitchAttribute("Mux1", 10002, 1), -223100);
  // Attribute 10002 is refused on Mux1 just above, yet here the unknown device decides the code:
  // the name is judged before the attribute.
  EXPECT_EQ(setU32SwitchAttribute("None", 10002, 1), -200220);
  EXPECT_EQ(setU32SwitchAttribute(nullptr, 10002, 1), -223158);

  i32 limit = 0;
  EXPECT_EQ(setI32SwitchAttribute("Matrix1", 11000, 12), 0);
  EXPECT_EQ(setI32SwitchAttribute("Matrix1", 11001, 13), -223100);
  EXPECT_EQ(setI32SwitchAttribute(nullptr, 11000, 14), -223158);
  EXPECT_EQ(getI32SwitchAttribute("Matrix1", 11000, &limit), 0);
  EXPECT_EQ(getI32SwitchAttribute("Matrix1", 10000, &limit), -223100);
  EXPECT_EQ(getI32SwitchAttribute("Matrix1", 11000, nullptr), -223100);
  EXPECT_EQ(getI32SwitchAttribute(nullptr, 11000, &limit), -223158);
  // Still the 12 of the one successful write: neither the refused writes of 13 and 14 nor the
  // failed reads changed anything.
  EXPECT_EQ(limit, 12);
}

TEST_F(Attributes, StringsAreAnsweredByTheirIds) {
  // These two calls produce the rows below that differ from an idle rack: sharing is true for bus1
  // and not for bus0, and the connection closes relay k1 and brings its count to 1.
  setAnlgBusSharingEnable(u"/Carrier1Dev1/bus1", 1, status);
  connectSingle(u"/Chassis1Mod1/com1", u"no1", 0, status);

  // Failures stand in the table as decimal text. Relays named in the argument come back in the
  // caller's order and spelling, so "K1, k0" gives the keys K1 and k0, whereas a range such as
  // "k0:3" is refused.
  const struct {
    const char* device;
    u32 attribute;
    const char* argument;
    const char* expected;
  } kCases[] = {
      {"Carrier1Dev1", 1150018, "bus1", R"({"AnalogBusSharingEnable":true})"},
      {"Carrier1Dev1", 1150018, "bus0", R"({"AnalogBusSharingEnable":false})"},
      {"Mux1", 1150018, nullptr, "-200193"},
      {"Chassis1Mod1", 1151002, nullptr, R"({"HasSlowCommDevice":true})"},
      {"Mux1", 1151002, nullptr, R"({"HasSlowCommDevice":false})"},
      {"Mux1", 1151003, "1-Wire Dual 8x1 Mux", R"({"NumberOfBanks":2})"},
      {"Chassis1Mod1", 1151004, nullptr,
       R"({"k0":{"position":"open"},"k1":{"position":"closed"},"k2":{"position":"open"},"k3":{"position":"open"},)"
       R"("k4":{"position":"open"},"k5":{"position":"open"},"k6":{"position":"open"},"k7":{"position":"open"}})"},
      {"Mux1", 1151005, nullptr, "1-Wire 16x1 Mux"},
      {"Mux1", 1151006, nullptr, R"(["1-Wire 16x1 Mux","1-Wire Dual 8x1 Mux"])"},
      {"Chassis1Mod1", 1151008, nullptr, R"({"k0":0,"k1":1,"k2":0,"k3":0,"k4":0,"k5":0,"k6":0,"k7":0})"},
      {"Chassis1Mod1", 1151008, "K1, k0", R"({"K1":1,"k0":0})"},
      {"Chassis1Mod1", 1151008, "k0:3", "-223100"},
      {"Chassis1Mod1", 1151008, "k9", "-200202"},
      {"Mux1", 1151010, "1-Wire Dual 8x1 Mux",
       R"([["com0","ch0","ch1","ch2","ch3","ch4","ch5","ch6","ch7"],)"
       R"(["com1","ch8","ch9","ch10","ch11","ch12","ch13","ch14","ch15"]])"},
      {"Mux1", 1151011, "1-Wire Dual 8x1 Mux",
       R"({"CurrentConnections":{"TopologyMatchesCurrentTopology":false,"Connections":[]}})"},
      {"Mux1", 1151012, "1-Wire 16x1 Mux",
       R"({"CurrentLazyConnections":{"TopologyMatchesCurrentTopology":true,"Connections":[]}})"},
      {"Carrier1Dev1", 1151013, nullptr, R"({"SupportsMulticardDevices":true})"},
      {"Carrier1Dev1", 1151014, nullptr, R"({"NumberOfCards":2})"},
      {"None", 1151005, nullptr, "-200220"},
      {"None", 1151009, "", "-223100"},
      {nullptr, 1151009, "", "-223158"},
      {"None", 1151003, nullptr, "-223158"},
      {"None", 1151010, nullptr, "-223158"},
      {"None", 1151011, nullptr, "-223158"},
      {"None", 1151012, nullptr, "-223158"},
  };
  for (const auto& [device, attribute, argument, expected] : kCases) {
    const std::string answer = stringAttribute(device, attribute, argument);
    EXPECT_EQ(answer, expected) << attribute;
    // An error code such as -200193 is itself a valid JSON number, so failing rows pass the parse
    // too. The current topology is the one attribute that answers with a bare name.
    EXPECT_TRUE(attribute == kStringCurrentTopology || parse(answer)) << answer;
  }
}

TEST_F(Attributes, NamesWithQuotesAndBackslashesSurviveInJSON) {
  // The topology name is 0 "a\b", the channels are c\m and c"h, and the relay is k"\0. In the .top
  // file a backslash is doubled where a name stands in a value, as in Names, and single where it
  // stands in a key.
  rack.edit(R"("topologyName": "1-Wire Dual 8x1 Mux")", R"("topologyName": "0 \"a\\b\"")");
  rack.write("TopFiles/6421/6421.shw", R"([Misc]
      isNonLatchingSwitch = 0
      [SwitchNames]
      k"\0 = 0)");
  rack.write("TopFiles/6421/1W16x1Mux.top", R"([ChannelList]
      Names = c\\m,c"h
      [ConnectionList]
      c"h->c\m = k"\\0
      [MuxList]
      c\m = c"h)");

  EXPECT_EQ(stringAttribute("Mux1", kStringTopologies), R"(["0 \"a\\b\"","1-Wire 16x1 Mux"])");
  EXPECT_EQ(stringAttribute("Mux1", kStringMuxLists, "1-Wire 16x1 Mux"), R"([["c\\m","c\"h"]])");
  EXPECT_EQ(stringAttribute("Mux1", kStringRelayPositions), R"({"k\"\\0":{"position":"open"}})");
  EXPECT_EQ(stringAttribute("Mux1", kStringRelayCounts), R"({"k\"\\0":0})");
  for (const u32 attribute : {kStringTopologies, kStringMuxLists, kStringRelayPositions, kStringRelayCounts}) {
    // Parsing adds to the comparisons above that the escaped text is valid JSON as a whole. The
    // mux list is the one attribute here that needs a topology as its argument.
    EXPECT_TRUE(parse(stringAttribute("Mux1", attribute, attribute == kStringMuxLists ? "1-Wire 16x1 Mux" : "")));
  }
  const tDocument ids = parse(stringAttribute("Mux1", kStringChannelIDs));
  // Which of the two channels gets 0 is left open; what matters is that both names are found after
  // unescaping.
  EXPECT_THAT((std::vector{idIn(ids, "c\\m"), idIn(ids, "c\"h")}), testing::UnorderedElementsAre(0, 1));
}

TEST_F(Attributes, ADeviceWithoutRelaysAnswersAnEmptyObject) {
  addScriptedSwitches();
  script = [](const tGUID&, u32 code, tBlock&, tBlock& reply, tStatus2& outcome) {
    EXPECT_EQ(code, kControlGetSwitchState);
    constexpr u32 kRoom = 10'000;
    // The reply is a handshake about size. Into a block that is too small go 0 and the room
    // wanted, and the caller is expected to ask again with at least 10,000; then come 1 and the
    // state. That state is newly made and names no relays.
    const bool fits = reply.getCapacity() >= kRoom;
    reply.writeU32(fits, outcome);
    if (!fits) return reply.writeU32(kRoom, outcome);
    tSwitchState("nRELVO100::tRegisterBasedRelayState", outcome).serialize(reply, outcome);
  };
  EXPECT_EQ(stringAttribute("A", kStringRelayPositions), "{}");
  EXPECT_EQ(stringAttribute("A", kStringRelayCounts, ""), "{}");
}

TEST_F(Attributes, ChannelIdsAreTheIndicesOfTheMatrixOnASixCardDevice) {
  rack.addObjects(R"({"name": "Carrier2", "class": "PXI-7304", "simulated": true},
      {"name": "Six", "class": "Brannet 7321", "parent": "Carrier2", "simulated": true,
       "topology": "7321(6)/1-Wire 4x516 Matrix"})");
  for (const std::string slot : {"1", "2", "3", "4", "5", "6"}) {
    rack.addObjects(R"({"name": "Carrier2/Card)" + slot + R"(", "slot": )" + slot + R"(, "class": "QV-7321",
        "parent": "Six", "carrier": "Carrier2", "simulated": true, "topology": "7321/1-Wire 4x86 Matrix"})");
  }
  const tDocument ids = parse(stringAttribute("Six", kStringChannelIDs));
  // 516 columns, four rows on each of the six cards, and four buses make 544 channels.
  ASSERT_EQ(cJSON_GetArraySize(ids.get()), 516 + 6 * 4 + 4);

  using namespace nQVBROD120;
  const auto driverClient =
      nQVVANT100::adoptAs<iDriverClient>(tDriverBroker::createDriverClient(tRack::guidOf(u"Six"), "", status), status);
  tSwitchState state("nRELVO100::tBrannetRelayState", status);
  // The driver's own matrix of channel names is the reference: the position of a name in it must
  // be the ID that the JSON gives for that name.
  nQVVANT100::objectCast<iImmediateModeClient>(
      driverClient->queryInterface(iImmediateModeClient::staticGetClass(), status))
      ->getSwitchState(state, status);
  int index = 0;
  for (const tName& channel : state.getConnectionStateMatrixRef(status).getChannelNames()) {
    EXPECT_EQ(idIn(ids, toUTF8(channel)), index++);
  }
  // With equal totals the JSON can hold no channel beyond those of the matrix.
  EXPECT_EQ(index, cJSON_GetArraySize(ids.get()));

  connectSingle(u"/Six/c515", u"bus3", 0, status);
  const auto id = [&](const char* channel) { return std::to_string(idIn(ids, channel)); };
  // Each card has 86 columns and 515 = 5 * 86 + 85, so c515 is the last column of the sixth card.
  // Its way to bus3 therefore runs through card6r3, which the answer lists between the two ends.
  EXPECT_THAT(
      stringAttribute("Six", kStringCurrentConnections, "Configured Topology"),
      testing::EndsWith(R"(true,"Connections":[[)" + id("c515") + ',' + id("card6r3") + ',' + id("bus3") + "]]}}"));
}

// A look at the store reads it anew now and then, and at every look while its count of saves is short and a reader
// that is stopped while it holds the shared lock keeps anybody from mending that. A read allocates, and a copy of a
// wrapper once looked, as the list of installed switches grew: where that read failed, the copy was left empty, and the
// answer said kStatusCannotHandle, but only where the look happened to read.
TEST_F(Attributes, AnAnswerThatRunsOutOfMemoryIsRightOrUntouched) {
  const std::pair<u32, const char*> kCases[] = {
      {kStringRelayPositions, ""},
      {kStringTopologies, ""},
      {kStringChannelIDs, ""},
      {kStringRelayCounts, ""},
      {kStringMuxLists, "Configured Topology"},
      {kStringCurrentConnections, "Configured Topology"},
  };
  const auto sweepAnswers = [&](u32 attribute, const char* argument) {
    SCOPED_TRACE(attribute);
    const auto ask = [&](tName& answer) {
      return getSessionlessStringSwitchAttribute("Chassis1Mod1", attribute, argument, answer);
    };
    tName expected;
    ASSERT_EQ(ask(expected), 0);
    for (tAllocationSweep sweep; sweep.next();) {
      tName answer;
      const i32 code = sweep.run([&] { return ask(answer); });
      // An allocation that failed may have been absorbed, so success is allowed as well as
      // kStatusOutOfMemory. In a round where none failed, only 0 will do.
      EXPECT_THAT(code, testing::AnyOf(0, sweep.hasFailed() ? kStatusOutOfMemory : 0));
      // The answer is either complete or still empty, never cut short.
      EXPECT_EQ(answer, code == 0 ? expected : u"") << code;

      // Another thread would wait for ever for a lock that was left held.
      std::thread([&] { EXPECT_EQ(ask(answer), 0); }).join();
      EXPECT_EQ(answer, expected);
    }
  };
  // Gives the answers about relays and connections some content, so that building them takes
  // allocations of its own.
  connectSingle(u"/Chassis1Mod1/com0", u"no0", 1, status);
  for (const auto& [attribute, argument] : kCases) sweepAnswers(attribute, argument);

  SCOPED_TRACE("the store read at every look");
  const std::filesystem::path count = rack.path() / "run" / "store.count";
  std::error_code refused;
  std::filesystem::resize_file(count, 2, refused);
  if (refused) GTEST_SKIP() << "store.count cannot be cut short here: " << refused.message();
  nOS::tSharedFile stoppedReader(count.parent_path().string(), count.filename().string());
  // Without this lock the first look could mend the shortened count, and the remaining rounds
  // would no longer read the store each time. Hence the test stops here if the lock is refused.
  ASSERT_TRUE(stoppedReader.lock(nOS::tSharedFile::tLockKind::kShared));
  sweepAnswers(kStringTopologies, "");
}

}  // namespace
