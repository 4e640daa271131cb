// The control codes that need no store, and the clients' own refusals.

#include <cmath>

#include "platform/os/files.h"
#include "relvo/switchDriver/minimalClients.h"
#include "relvo/switchDriver/tBrannetDeviceDriverClient.h"
#include "relvo/switchDriver/tDriverClientImmediateModeClientWrapper.h"
#include "relvo/switchDriver/tKESK34463447DriverClient.h"
#include "relvo/switchDriver/tTimeBaseConversion.h"
#include "support/brannetStates.h"
#include "support/fifo.h"
#include "tScript.h"

namespace nRELVO100 {
namespace {

using nQVBROD120::iDriverClient;
using nQVVANT100::objectCast;
using testing::ElementsAre;

// Checks the exact blocks that the driver clients and their immediate-mode wrappers exchange with
// a driver, and the errors they raise themselves. A test queues exchanges of control code,
// request, reply and status in the script, then makes the calls that should consume them in that
// order. EveryClient runs the same tests on the generic and the Brannet client, and the later
// fixtures cover what differs between clients. The shared status must be OK in TearDown, so
// expected failures go through OUTCOME or a local status.
template <typename T>
T* query(iDriverClient& client) {
  tStatus2 status;
  // The result still belongs to the client and must not outlive it. The status is dropped, so a
  // missing interface shows as a null pointer, as it does for iImmediateModeClient on
  // t3761DriverClient.
  return objectCast<T>(client.queryInterface(T::staticGetClass(), status));
}

struct tScripted : testing::Test {
  void TearDown() override { EXPECT_OK(status); }

  tStatus2 status;
  tScript script;
};

// What the generic and the Brannet client do alike.
struct EveryClient : tScripted, testing::WithParamInterface<std::string> {
  void SetUp() override {
    // The Brannet client asks for its product ID and card count during initialize, so this must be
    // queued beforehand; the generic client sends nothing there.
    if (isBrannet()) script.expect({1037, kNone, fixed(8, words({k7323ProductId, 2}))});
    driverClient = nQVVANT100::createByName<iDriverClient>("nRELVO100::" + GetParam(), status);
    ASSERT_OK(status);
    driverClient->initialize(script, status);
    client = query<iImmediateModeClient>(*driverClient);
    ASSERT_TRUE(client);
  }

  // Whatever is not tDriverClient counts as Brannet, so a further parameter in the suite would get
  // the identity exchange and the Brannet failure values too.
  bool isBrannet() const { return GetParam() != "tDriverClient"; }

  std::unique_ptr<iDriverClient> driverClient;
  // Points into the object that driverClient owns.
  iImmediateModeClient* client = nullptr;
};

INSTANTIATE_TEST_SUITE_P(, EveryClient, testing::Values("tDriverClient", "tBrannetDeviceDriverClient"));

TEST_P(EveryClient, Switching) {
  // The leading 2 counts the actions. Each one is an action code, two further words, two terminal
  // names and a counted list of route names. The 0 that opens the second group of words therefore
  // closes the first action with an empty list, and 11 begins the second action, whose terminals
  // are empty and whose list holds c and d.
  script.expect({1008, growable(words({2, 8, 111, 0}) + wstr("a") + wstr("b") + words({0, 11, 111, 0}) + wstr("") +
                                wstr("") + words({2}) + wstr("c") + wstr("d"))});
  tTerminalActions terminals{{tAction::kConnectPath, u"a", u"b"}, {tAction::kDisconnectRoute, tNames{u"c", u"d"}}};
  client->immediateTerminalOperations(terminals, status);

  script.expect({1009, growable(words({1, 7, 111, 0}) + wstr("k1"))});
  tRelayActions relays{{tAction::kCloseRelay, u"k1"}};
  client->immediateRelayOperations(relays, status);

  // The request is an empty growable block, which is not the same as kNone, the request of codes
  // that send no block.
  script.expect({1020, growable("")});
  client->disconnectAll(status);

  // Waiting and checking share one request, laid out like a relay operation: one action with code
  // 1 and an empty relay name.
  const tBlock settlingWait = growable(words({1, 1, 111, 0}) + wstr(""));
  script.expect({1010, settlingWait});
  client->waitForSettling(status);
  script.expect({1011, settlingWait, fixed(4, words({5}))});
  EXPECT_EQ(client->checkIfSettled(status), 5u);

  script.expect({1001});
  driverClient->selfTest(status);
}

TEST_P(EveryClient, Relays) {
  // One relay, with its name, position and count. The reply has the same layout and replaces the
  // entry in the caller's list.
  const tBlock question = growable(words({1}) + wstr("k1") + words({10437, 0}));
  tRelayStateActions relays{tRelayStateAction(u"k1")};
  script.expect({1006, question, fixed(20), kDriverFailure});
  EXPECT_THAT(OUTCOME(client->getRelayStates(relays, status)), HasCode(kDriverFailure));

  script.expect({1006, question, fixed(20, words({1}) + wstr("k1") + words({10438, 0}))});
  client->getRelayStates(relays, status);
  EXPECT_EQ(relays.at(0).relayPosition, 10438u);

  // The previous call left position 10438 in the entry. It is built afresh so that the request
  // again carries the initial 10437.
  relays = {tRelayStateAction(u"k1")};
  script.expect({1007, question, fixed(20, words({1}) + wstr("k1") + words({10437, 99}))});
  client->getRelayCounts(relays, status);
  EXPECT_EQ(relays.at(0).relayCount, 99u);

  script.expect({1028, growable(wstr("k1") + words({12}))});
  client->setRelayCount(u"k1", 12, status);
}

TEST_P(EveryClient, Settings) {
  // The three codes stand in the order of the calls below: source, load, reserved for routing.
  for (const i64 usage : {10439, 10440, 10441}) script.expect({1019, growable(wstr("r0") + words({usage}))});
  client->setUsageToSource(u"r0", status);
  client->setUsageToLoad(u"r0", status);
  client->setUsageToReservedForRouting(u"r0", status);
  script.expect({1042, growable(wstr("r0")), fixed(4, words({10441}))});
  EXPECT_EQ(client->getUsage(u"r0", status), 10441u);

  f64 seconds = 0;
  // The driver counts in microseconds, so 1500 becomes 0.0015 seconds.
  script.expect({1013, kNone, fixed(4, words({1500}))});
  client->getSettlingTime(seconds, status);
  EXPECT_EQ(seconds, 0.0015);

  script.expect({1017, fixed(4, words({1}))});
  client->setSimulation(1, status);
  // Replies such as 2 and 4 show that these settings pass through as numbers and are not reduced
  // to 0 or 1.
  script.expect({1018, kNone, fixed(4, words({2}))});
  EXPECT_EQ(client->getSimulation(status), 2u);
  script.expect({1026, fixed(4, words({3}))});
  client->setPwrDownLatchRelaysAfterSettling(3, status);
  script.expect({1025, kNone, fixed(4, words({4}))});
  EXPECT_EQ(client->getPwrDownLatchRelaysAfterSettling(status), 4u);
  script.expect({1036, fixed(4, words({-1}))});
  client->setPowerBudgetOverride(-1, status);
  script.expect({1035, kNone, fixed(4, words({-2}))});
  EXPECT_EQ(client->getPowerBudgetOverride(status), -2);
  script.expect({1043, kNone, fixed(4, words({17}))});
  EXPECT_EQ(client->getNumberOfSwitchChannels(status), 17u);
  // No exchange is queued for the GUID; it comes from the script object itself.
  EXPECT_EQ(client->getDeviceGUID(status), script.getDeviceGUID());
}

TEST_P(EveryClient, FailuresGiveTheirOwnValuesAndAShortReplyIsOne) {
  // The reply holds 10439, but the failure makes it void, and getUsage falls back to 10440, the
  // code for load.
  script.expect({1042, growable(wstr("r0")), fixed(4, words({10439})), kDriverFailure});
  tStatus2 failed;
  EXPECT_EQ(client->getUsage(u"r0", failed), 10440u);
  // From here on failed is already fatal, so nothing more is sent and each getter returns its own
  // failure value, which can differ between the two clients. The first error must survive all of
  // these calls.
  EXPECT_EQ(client->getPowerBudgetOverride(failed), isBrannet() ? -1 : 0);
  EXPECT_EQ(client->getNumberOfRelays(failed), isBrannet() ? UINT32_MAX : 0);
  EXPECT_EQ(client->getOnBoardTemperatureInDegreesCelsius(failed), -1.0);
  EXPECT_TRUE(client->getDeviceGUID(failed).isNull());
  client->disconnectAll(failed);
  EXPECT_THAT(failed, HasCode(kDriverFailure));

  // The driver reports success but supplies no word to read, and that has to end as an error
  // rather than as a value of 0.
  script.expect({1018, kNone, fixed(4)});
  EXPECT_THAT(OUTCOME(client->getSimulation(status)), HasCode(kStatusBlockExhausted));
}

TEST_P(EveryClient, PathsAndConnectionsAreAskedForAnewWhenTheyDoNotFit) {
  const tBlock question = growable(words({1, 8, 111, 0}) + wstr("a") + wstr("b") + words({0}));
  const tBytes route = words({1, 10, 111, 0}) + wstr("") + wstr("") + words({3}) + wstr("a") + wstr("r") + wstr("b");
  // The 0 says that the reply did not fit and 4000 is the size needed, so the second attempt
  // offers 4000 plus a quarter, 5000 bytes.
  script.expect({1014, question, fixed(3840, words({0, 4000}))});
  script.expect({1014, question, fixed(5000, words({1, 10431}) + route)});
  tTerminalActions actions{{tAction::kConnectPath, u"a", u"b"}};
  tPathCapability capability{};
  client->findPathOnly(actions, capability, status);
  EXPECT_EQ(capability, 10431u);
  // The path request for a and b has been replaced by a route request that names the channel r
  // between them.
  EXPECT_THAT(actions, ElementsAre(tTerminalAction(tAction::kConnectRoute, tNames{u"a", u"r", u"b"})));

  // Starts at a value that neither call returns, so that an output left unwritten would show.
  u32 matches = 9;
  tConnectionLists lists;
  // After the topology name come two lists: 2 entries, 4 and 5, then 0 entries. The driver says
  // MUX where the caller said mux, and that still counts as a match, so case does not matter.
  script.expect({1024, fixed(4, words({0})), fixed(3072, words({1}) + wstr("MUX") + words({2, 2, 4, 5, 0}))});
  client->getCurrentConnections(u"mux", matches, lists, status);
  EXPECT_EQ(matches, 1u);
  EXPECT_EQ(lists, (tConnectionLists{{4, 5}, {}}));

  script.expect({1024, fixed(4, words({-3})), fixed(3072, words({0, 4096}))});
  // A quarter on top of 4096 gives 5120. The name Mux differs from the Matrix asked for, so
  // matches becomes 0 and the lists from the previous call are cleared.
  script.expect({1024, fixed(4, words({-3})), fixed(5120, words({1}) + wstr("Mux") + words({0}))});
  client->getCurrentOrLazyConnections(u"Matrix", -3, matches, lists, status);
  EXPECT_EQ(matches, 0u);
  EXPECT_TRUE(lists.empty());
}

TEST_P(EveryClient, NamesComeInNaturalOrderFromAStateWhoseSizeIsRemembered) {
  tSwitchState state(isBrannet() ? kBrannetRelayStateClass : kRegisterBasedRelayStateClass, status);
  u32 id = 0;
  // The names are added out of order on purpose: plain text order would give K1, K10, K2, while
  // natural order gives K1, K2, K10.
  for (const char16_t* const name : {u"K10", u"K2", u"K1"})
    state.getRelayNamesAndIDRef(status).addRelayName(name, id++, status);

  tName names;
  script.expect({1003, kNone, fixed(8, words({0, 1000}))});
  script.expect({1003, kNone, fixed(1250, words({1}) + bytesOf(state))});
  client->getRelayNames(names, status);
  EXPECT_EQ(names.str(), u"K1, K2, K10");

  state.getRelayNamesAndIDRef(status).addRelayName(u"K 1", id, status);
  // The size of 1250 is remembered, so the eight-byte question is skipped, but the state itself is
  // fetched anew and includes the added name.
  script.expect({1003, kNone, fixed(1250, words({1}) + bytesOf(state))});
  EXPECT_THAT(OUTCOME(client->getRelayNames2("ignored", names, status)), FailedAt(-223100, "tDriverClientImpl", 797));
  // On failure the output is emptied and does not keep the names from the earlier call.
  EXPECT_TRUE(names.empty());
}

struct GenericClient : tScripted {
  void SetUp() override { client.initialize(script, status); }

  tDriverClient client;
  // Bound while the fixture is constructed, before SetUp calls initialize, so the interface must
  // be available from an uninitialized client.
  iImmediateModeClient& wrapper = *query<iImmediateModeClient>(client);
};

TEST_F(GenericClient, SizedRepliesAreTriedThreeTimes) {
  // In the first case 200 leads to 250 and 301 to 376, with the fraction dropped, and after the
  // third short reply the client gives up. Needs of 7 and 0 repeat the starting size of 128,
  // whereas 8 counts and gives 10. In the last case the enlarged size would be 4,294,967,360,
  // above the 32-bit limit, so there is no third attempt.
  const struct {
    std::vector<std::pair<u32, i64>> sizesAndNeeds;
  } kCases[] = {
      {{{128, 200}, {250, 301}, {376, 1000}}},
      {{{128, 7}, {128, 0}, {128, 7}}},
      {{{128, 8}, {10, 0xCCCCCD00}}},  // a quarter more would not fit 32 bits
  };
  tName topology = u"untouched";
  for (const auto& attempts : kCases) {
    for (const auto& [size, needed] : attempts.sizesAndNeeds)
      script.expect({1021, kNone, fixed(size, words({0, needed}))});
    EXPECT_THAT(OUTCOME(wrapper.getCurrentTopology(topology, status)), FailedAt(-223101, "tDriverClientImpl", 571));
  }
  // A driver failure ends the attempts even though the reply names a larger size, and the caller's
  // string keeps its old text.
  script.expect({1021, kNone, fixed(128, words({0, 200})), kDriverFailure});
  EXPECT_THAT(OUTCOME(wrapper.getCurrentTopology(topology, status)), HasCode(kDriverFailure));
  EXPECT_EQ(topology, u"untouched");

  script.expect({1021, kNone, fixed(128, words({1}) + wstr("8x1 Mux"))});
  wrapper.getCurrentTopology(topology, status);
  EXPECT_EQ(topology, u"8x1 Mux");
}

TEST_F(GenericClient, OwnCodes) {
  for (const u32 code : {1000, 1005, 1023}) script.expect({code});
  client.selfCalibrate(status);
  client.disableDriver(status);
  client.enableDriver(status);

  script.expect({1015, fixed(4, words({1}))});
  wrapper.setAutoConnectABWhenScanning(1, status);
  script.expect({1016, kNone, fixed(4, words({2}))});
  EXPECT_EQ(wrapper.getAutoConnectABWhenScanning(status), 2u);
  script.expect({1029, fixed(4, words({3}))});
  wrapper.setExtTrigOutPullEnable(3, status);
  script.expect({1030, kNone, fixed(4, words({4}))});
  EXPECT_EQ(wrapper.getExtTrigOutPullEnable(status), 4u);
  script.expect({1032, kNone, fixed(4, words({5}))});
  EXPECT_EQ(wrapper.getU32Attribute10003(status), 5u);
  // The temperature arrives as a signed number of quarter degrees: -41 / 4 = -10.25.
  script.expect({1044, kNone, fixed(4, words({-41}))});
  EXPECT_EQ(wrapper.getOnBoardTemperatureInDegreesCelsius(status), -10.25);

  u32 values[5] = {};
  script.expect({1027, kNone, fixed(4, words({6}))});
  wrapper.getHasSlowCommDevice(values[0], status);
  script.expect({1031, kNone, fixed(12, words({7, 8, 9}))});
  wrapper.getScanlistMemoryInfo(values[1], values[2], values[3], status);
  script.expect({1046, growable(wstr("k1")), fixed(4, words({10}))});
  wrapper.getRelayClosedCount(u"k1", values[4], status);
  EXPECT_THAT(values, ElementsAre(6, 7, 8, 9, 10));

  // A failure overwrites the 10 from the call above with UINT32_MAX, so a stale count cannot pass
  // for a new one.
  script.expect({1046, growable(wstr("k1")), fixed(4), kDriverFailure});
  OUTCOME(wrapper.getRelayClosedCount(u"k1", values[4], status));
  EXPECT_EQ(values[4], UINT32_MAX);
}

TEST_F(GenericClient, InsertionLoss) {
  f64 loss = 1;
  f64 temperature = 1;
  // The frequency is sent in whole kilohertz, rounded down, so 1999.9 becomes 1. In the reply,
  // 150,000,000 is divided by 10^8 and negated to give -1.5, and 101 quarter degrees are 25.25.
  script.expect({1045, growable(wstr("a->b") + words({1})), fixed(8, words({150'000'000, 101}))});
  wrapper.getInsertionLossInDB(u"a->b", 1999.9, loss, temperature, status);
  EXPECT_EQ(loss, -1.5);
  EXPECT_EQ(temperature, 25.25);

  // The last frequency is 2^32 kilohertz, one too many for the 32-bit word. A refusal sets both
  // outputs to 0.
  for (const f64 hertz : {-1.0, std::nan(""), 4294967296e3}) {
    EXPECT_THAT(OUTCOME(wrapper.getInsertionLossInDB(u"a->b", hertz, loss, temperature, status)), HasCode(-223100));
    EXPECT_EQ(loss, 0);
    EXPECT_EQ(temperature, 0);
  }
}

TEST_F(GenericClient, FPGAImage) {
  const tTemporaryDirectory directory;
  // The zero byte, the line ending and 0x1A would not survive text handling, so the file has to be
  // read as binary. The explicit length keeps the zero from ending the string early.
  const tBytes image("\x01\0\r\n\x1A", 5);
  // Nine bytes: a four-byte length and the five bytes of the image.
  script.expect({1033, fixed(9, words({5}) + image)});
  wrapper.upgradeFPGACode(directory.write("image", image), status);

  const auto upgrade = [&](const std::string& path) { return OUTCOME(wrapper.upgradeFPGACode(path, status)); };
  EXPECT_THAT(upgrade((directory.path() / "missing").string()), FailedAt(-50204, "tDriverClient", 1424));
  // Not every system can create a FIFO, hence the condition. Opening one to read normally blocks
  // until a writer appears, so it has to be refused like a missing file.
  if (makeFIFO(directory.path() / "fifo")) {
    EXPECT_THAT(upgrade((directory.path() / "fifo").string()), FailedAt(-50204, "tDriverClient", 1424));
  }
  const std::string other = directory.write("other", "");
  EXPECT_THAT(upgrade(other), FailedAt(-50207, "tDriverClient", 1442));

  // A sparse file whose size, cut to 32 bits, would look harmless.
  nOS::tFile large(std::fopen(other.c_str(), "wb"));
  // One byte written at offset 0x100000004 makes the size 0x100000005, whose low 32 bits are 5,
  // the size of the valid image above.
  ASSERT_TRUE(nOS::seek(large.get(), 0x100000004, SEEK_SET));
  std::fputc(0, large.get());
  // Closing the file writes out the buffered byte, without which the upgrade would still find an
  // empty file.
  large.reset();
  EXPECT_THAT(upgrade(other), FailedAt(-50207, "tDriverClient", 1442));
}

TEST_F(GenericClient, BootFlashIsAppendedAfterOneRetryAtMost) {
  const tBlock firstRequest = fixed(4, words({524288}));
  std::vector<u32> contents{7};
  // Here the shortage is reported by status -223101, with the needed size in the first word. The
  // second request asks for exactly 2 bytes, without the extra quarter used for other replies.
  script.expect({1034, firstRequest, fixed(524288, words({2})), -223101});
  script.expect({1034, fixed(4, words({2})), fixed(2, "\xFF\x01")});
  wrapper.getBootFlashContents(contents, status);
  // Each byte becomes one unsigned element, so 0xFF turns into 255, and the 7 already in the
  // vector stays in front.
  EXPECT_THAT(contents, ElementsAre(7, 255, 1));

  script.expect({1034, firstRequest, fixed(524288, words({8})), -223101});
  script.expect({1034, fixed(4, words({8})), fixed(8, words({16})), -223101});
  EXPECT_THAT(OUTCOME(wrapper.getBootFlashContents(contents, status)), HasCode(-223101));

  // The same code from an earlier call must not be taken for a short reply: nothing is queued, so
  // nothing may be sent.
  tStatus2 earlier = statusWith(-223101);
  wrapper.getBootFlashContents(contents, earlier);
  EXPECT_THAT(earlier, HasCode(-223101));

  script.expect({1034, firstRequest, fixed(524288, tBytes(524288, 'x'))});
  wrapper.getBootFlashContents(contents, status);
  // The three elements from the first read plus 524,288 new ones; the failed calls in between
  // added none.
  EXPECT_EQ(contents.size(), 524291u);
}

TEST_F(GenericClient, RefusesWhatOnlyCardsHave) {
  EXPECT_THAT(OUTCOME(wrapper.getNumberOfCards(status)), FailedAt(-200193, "ClientWrapper", 934));
  EXPECT_THAT(OUTCOME(wrapper.setAnlgBusSharingEnable(u"r0", 1, status)), FailedAt(-200193, "ClientWrapper", 295));
  // Unlike the two calls above, this one answers 0 without an error.
  EXPECT_EQ(wrapper.getSupportsMulticardDevices(status), 0u);
}

struct Clients : tScripted {};

TEST_F(Clients, BeforeInitializeNothingIsSent) {
  tDriverClient generic;
  tBrannetDeviceDriverClient brannet;
  tDriverClientImmediateModeClientWrapper orphan;
  t9604DriverClient minimal;
  for (iDriverClient* const client : std::initializer_list<iDriverClient*>{&generic, &brannet, &minimal}) {
    EXPECT_THAT(OUTCOME(client->deviceReset(status)), HasCode(-223100));
  }
  EXPECT_THAT(OUTCOME(generic.setSettlingTime(0.1, status)), HasCode(-223100));
  EXPECT_THAT(OUTCOME(generic.getNumberOfRows(status)), HasCode(-223100));
  u32 matches = 0;
  tConnectionLists lists;
  EXPECT_THAT(OUTCOME(generic.getCurrentConnections(kConfiguredTopology, matches, lists, status)), HasCode(-223100));
  EXPECT_THAT(OUTCOME(brannet.waitForSettling(status)), HasCode(-223100));
  EXPECT_THAT(OUTCOME(brannet.getAnlgBusSharingEnable(u"r0", status)), FailedAt(-223100, "DeviceDriverClient", 453));
  EXPECT_THAT(OUTCOME(brannet.getNumberOfRows(status)), FailedAt(-223100, "DeviceDriverClient", 1287));
  EXPECT_THAT(OUTCOME(orphan.getNumberOfCards(status)), FailedAt(-223100, "ClientWrapper", 1054));
  // Even without a client behind it, the wrapper answers for its own interface.
  EXPECT_EQ(orphan.queryInterface(iImmediateModeClient::staticGetClass(), status), &orphan);

  script.givesControlProxy = false;
  EXPECT_THAT(OUTCOME(generic.initialize(script, status)), FailedAt(-223100, "tDriverClient", 109));
  EXPECT_THAT(OUTCOME(query<iImmediateModeClient>(generic)->getU32Attribute10003(status)),
              FailedAt(-223100, "ClientWrapper", 1054));
  EXPECT_THAT(OUTCOME(brannet.initialize(script, status)), FailedAt(-223100, "DeviceDriverClient", 76));
  // Unlike the other two clients, the minimal one accepts a script without a control proxy, and
  // the error appears at the first request instead.
  minimal.initialize(script, status);
  EXPECT_THAT(OUTCOME(minimal.enableDriver(status)), HasCode(-223100));
}

TEST_F(Clients, MinimalClientPassesOnThreeRequests) {
  t3761DriverClient client;
  client.initialize(script, status);
  // Four calls follow, but three codes are queued. Since 1005 and 1023 belong to disabling and
  // enabling, just one of self test and reset sends anything, namely 1022, and the other succeeds
  // silently.
  for (const u32 code : {1022, 1005, 1023}) script.expect({code});
  client.selfTest(status);
  client.deviceReset(status);
  query<nQVBROD100::iDriverClientCompatibilityAdapter>(client)->disableDriver(status);
  client.enableDriver(status);
  EXPECT_FALSE(query<iImmediateModeClient>(client));

  tYZVersion version{};
  std::string product;
  query<nQVJXRPCServer100::iNetworkVersion>(client)->getOldestCompatibleNetworkVersion(version, status);
  client.getProductName(product, status);
  EXPECT_EQ(version.word, 0x0F10C000u);
  EXPECT_EQ(product, "QV-Quendra");
}

TEST_F(Clients, KESKClientRefusesRelayOperationsButItsWrapperSendsSome) {
  tKESK34463447DriverClient client;
  client.initialize(script, status);
  iImmediateModeClient& wrapper = *query<iImmediateModeClient>(client);
  tRelayActions none;
  tName names;
  const tStatus2 refused = OUTCOME(client.immediateRelayOperations(none, status));
  EXPECT_THAT(refused, FailedAt(-200193, "tKESK34463447DriverClient", 73));
  EXPECT_THAT(refused, IsDescribedAs("device: " + script.getDeviceGUID().toString()));
  EXPECT_THAT(OUTCOME(wrapper.getRelayNames(names, status)), FailedAt(-200193, "tKESK34463447DriverClient", 115));

  // The client refuses this operation, yet the wrapper sends it, so the wrapper does not go
  // through the client's method here. An empty list still produces a request, with a count of 0.
  script.expect({1009, growable(words({0}))});
  wrapper.immediateRelayOperations(none, status);
}

TEST(TimeBaseConversion, RoundsThreeWaysAndKeepsTheLowBits) {
  const tTimeBaseConversion microseconds(kTimeBaseMicroseconds);
  EXPECT_EQ(microseconds.secondsToTimeBaseRoundNearest(0.0000015), 2u);
  EXPECT_EQ(microseconds.secondsToTimeBaseRoundUp(0.0000011), 2u);
  EXPECT_EQ(microseconds.secondsToTimeBaseRoundDown(0.0000019), 1u);
  EXPECT_EQ(microseconds.timeBaseToSeconds(3), 0.000003);
  // 4295 seconds are 4,295,000,000 microseconds, and less 2^32 that leaves 32,704. The conversion
  // reports no overflow, so a caller who needs an error must check the range first.
  EXPECT_EQ(microseconds.secondsToTimeBaseRoundNearest(4295), 32704u);
  EXPECT_EQ(microseconds.secondsToTimeBaseRoundNearest(INFINITY), 0u);
}

}  // namespace
}  // namespace nRELVO100
