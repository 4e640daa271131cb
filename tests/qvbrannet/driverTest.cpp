// What is sent to a carrier, checked against a scripted one that knows nothing of the simulator.

#include "cfg/tCFGHandler.h"
#include "platform/driver/tDriverBroker.h"
#include "platform/objects/registration.h"
#include "qvbrannet/carrierFixture.h"
#include "qvbrannet/driver/tCarrierDriverClient.h"
#include "qvbrannet/driver/tCarrierDriverFinalizer.h"
#include "qvbrannet/driver/tCarrierDriverInitializer.h"
#include "qvbrannet/driver/tCarrierDriverProxy.h"
#include "support/allocations.h"
#include "support/fifo.h"

namespace nQVBRANNET100 {

// The tests name this class in the rack's configuration and hold no instance of it. Script and log
// are therefore static, which also means that they outlive a test and have to be reset by the
// fixture.
struct tScriptedCarrier : nQVBROD120::iDriver {
  OBJECT_CLASS(tScriptedCarrier, nQVBROD120::iDriver)

  // Each request as "code bytes/room of the request>room of the reply", with the bytes cut to the first twelve.
  static inline std::vector<std::string> log;
  // A code without an entry gets an empty reply and no error, because the lookup adds an empty
  // string for it.
  static inline std::map<u32, std::string> replies;  // in hexadecimal
  // Zero refuses nothing here, as no request that these tests expect has that code.
  static inline u32 refusedCode = 0;

  void open(const nQVVANT100::tGUID&, tStatus2&) override {}
  void control(u32 code, nQVBROD100::iControlParameterBlock& request, nQVBROD100::iControlParameterBlock& reply,
               tStatus2& status) override {
    // Taking the smaller of twelve and the unread size keeps a short request from being read past
    // its end. An empty one leaves nothing before the slash, as in "203015 /0>4".
    const std::string bytes = toHex(request.readBytes(std::min<std::size_t>(request.getUnreadSize(), 12), status));
    log.push_back(std::to_string(code) + ' ' + bytes + '/' + std::to_string(request.getCapacity()) + '>' +
                  std::to_string(reply.getCapacity()));
    // The request is already in the log at this point, so a refused one can still be checked
    // there.
    if (code == refusedCode) status.setCode(-1);
    writeHex(reply, replies[code], status);
  }
};

}  // namespace nQVBRANNET100

REGISTER_CLASS(nQVBRANNET100::tScriptedCarrier)

namespace nQVBRANNET100 {
namespace {

using testing::ElementsAre;

// Scripted replies are built with the record's own writer, so they follow its format without the
// bytes being spelled out in a test.
std::string streamOf(const nQVVANT100::iExternalizable& record) {
  tStatus2 status;
  nQVBROD100::tGrowableControlParameterBlock block;
  record.writeExternal(block, status);
  return toHex(block.getBuffer());
}

struct Carrier : testing::Test {
  // The broker runs neither initializer nor finalizer, so that each test sees only its own requests.
  Carrier() {
    rack.edit("nSimulator::tCarrierDriver", "nQVBRANNET100::tScriptedCarrier");
    rack.edit("nQVBRANNET100::tCarrierDriverInitializer", "");
    rack.edit("nQVBRANNET100::tCarrierDriverFinalizer", "");
    // The second word says where the payload starts and the third how long it is, both big-endian.
    // Here 0x12 = 18 skips the 16 bytes of the header and eeee, and 3 takes aabbcc and leaves dd
    // behind. The expected request is a little-endian 3 followed by those three bytes, 7 in all.
    writeFile("dfc00003 00000012 00000003 00000000 eeee aabbcc dd");
    log.clear();
    tScriptedCarrier::refusedCode = 0;
    // Assigning the whole map also drops what an earlier test scripted. The zero word for 203009
    // reads as an empty device map, so a device found at the start has to be pushed.
    replies = {{203013, "00000000 0000 72740000 01000000 00000000 0000 0000 00000000"},  // a real 29810
               {203002, streamOf(cardsOf({{3, k7316}}))},
               {203009, "00000000"}};
  }
  // This body runs before the members are destroyed, so the drivers stop while the rack still
  // exists.
  ~Carrier() override {
    tStatus2 dropped;
    nQVBROD120::tDriverBroker::stopAllDrivers(dropped);
  }

  tName writeFile(const std::string& hex) {
    return nQVTQXS100::fromUTF8(rack.write("fpgaFiles/qv7304/pxi7304.cfg", fromHex(hex)));
  }

  std::vector<std::string>& log = tScriptedCarrier::log;
  std::map<u32, std::string>& replies = tScriptedCarrier::replies;
  tCarrierRack rack;
  nQVBROD120::tDriverProxy framework{tRack::guidOf(u"Carrier2"), ""};
  tStatus2 status;
};

TEST_F(Carrier, TheProxysBlocks) {
  tCarrierDriverProxy proxy;
  proxy.initialize(framework.getDeviceGUID(), "127.0.0.1", status);
  // These bytes are a little-endian 0x2a, the 42 expected below.
  for (const u32 code : {203012, 203015, 203016, 203017, 203021}) replies[code] = "2a000000";
  replies[203014] = "00000000";
  replies[203023] = "00";

  EXPECT_EQ(proxy.analogBusLineControl(1, 2, 3, 203012, status), 42u);
  EXPECT_EQ(proxy.isIntegratedRelayTestPathDetected(status), 42u);
  EXPECT_EQ(proxy.getDeviceValue(4, status), 42u);
  EXPECT_EQ(proxy.getCardValue(5, status), 42u);
  EXPECT_EQ(proxy.getValue(6, 203021, status), 42u);
  EXPECT_EQ(proxy.getBytes(7, status), std::string(1, '\0'));
  tGUIDVector guids;
  proxy.getGUIDVector(guids, status);
  tCardInfoMap cards;
  // The scripted reply still holds the fixture's card in slot 3. That the map stays empty shows
  // that selector 1 does not hand the reply's cards to the caller.
  proxy.controlWithSelector(1, cards, status);
  EXPECT_TRUE(cards.empty());
  EXPECT_OK(status);
  EXPECT_THAT(log, ElementsAre("203012 010000000200000003000000/12>4", "203015 /0>4", "203016 04000000/4>4",
                               "203017 05000000/4>4", "203021 06000000/4>4", "203023 07000000/4>1", "203014 /0>5120",
                               "203002 01000000/4>1024"));

  log.clear();
  // Both methods take only certain codes and must refuse these before anything is sent. 203017 is
  // among them although getCardValue sends it. Each call gets a fresh status, and the results on
  // failure differ: all bits set from one, zero from the other.
  for (const u32 code : {203017, 203022, 203023, 203026}) {
    tStatus2 value, line;
    EXPECT_EQ(proxy.getValue(1, code, value), 0xFFFFFFFF);
    EXPECT_THAT(value, FailedAt(-225400, "tCarrierDriverProxy", 281));
    EXPECT_EQ(proxy.analogBusLineControl(1, 2, 3, code, line), 0u);
    EXPECT_THAT(line, FailedAt(-225400, "tCarrierDriverProxy", 199));
  }
  // Another loopback address does not count as the local host. The failed status goes on into
  // sendU32, which must then send nothing.
  proxy.initialize(framework.getDeviceGUID(), "127.0.0.2", status);
  proxy.sendU32(1, status);
  EXPECT_THAT(status, HasCode(kStatusRemoteHost));
  EXPECT_THAT(log, testing::IsEmpty());
}

TEST_F(Carrier, StartsWithItsFileThenItsCardsThenItsDevices) {
  tCarrierDriverInitializer().initializeCarrier(framework, status);
  EXPECT_OK(status);
  EXPECT_THAT(log, ElementsAre("203013 /0>5120", "203001 03000000aabbcc/7>0", "203002 00000000/4>1024",
                               "203013 /0>5120", "203009 /0>5120", "203005 010000000300000003000000/5120>0"));
  EXPECT_EQ(describeStore(u"Carrier2"), "Carrier2Dev1 3");
  EXPECT_THAT(readFile(rack.storePath()), testing::HasSubstr(R"("Left - True", "Right - False")"));
}

TEST_F(Carrier, AnIVISimulatedOneLeavesTheStoreAlone) {
  rack.edit(R"("name": "Carrier2",)", R"("name": "Carrier2", "iviSimulated": true,)");
  replies[203013] = "00000000 0000 72740000 00000000 00000000 0000 0000 01000000";
  // Read after the edit above, so that the comparison covers only what the initializer does.
  const std::string before = readFile(rack.storePath());
  tCarrierDriverInitializer().initializeCarrier(framework, status);
  EXPECT_OK(status);
  // Unlike a plain start, this one sends no file and pushes no device, and it asks for the cards
  // with selector 1 instead of 0.
  EXPECT_THAT(log, ElementsAre("203013 /0>5120", "203002 01000000/4>1024", "203013 /0>5120", "203009 /0>5120"));
  EXPECT_EQ(readFile(rack.storePath()), before);
}

TEST_F(Carrier, OnlyWhatDiffersIsPushedAndRemovalsComeFirst) {
  replies[203002] = streamOf(cardsOf({{1, k7316}, {2, k7316}, {3, k7316}}));
  tCarrierDriverInitializer().initializeCarrier(framework, status);
  tDeviceInfoMap onCarrier;
  tSandboxTumbitSession(u"Carrier2", "", status).readDeviceInfoMap(true, onCarrier, status);
  // Against the store, the carrier now lacks device 1, agrees on 2, has another model in slot 3
  // and has a device 6 that the store does not know.
  onCarrier.erase(1);
  onCarrier[3] = deviceOf({{3, k7317}});
  onCarrier[6] = deviceOf({{6, k7317}});
  // This has to follow the initializer, which fills the store from which the map was read.
  replies[203009] = streamOf(onCarrier);

  log.clear();
  tDeviceConfigurationSynchronizer synchronizer;
  synchronizer.initialize(framework.getDeviceGUID(), "", status);
  synchronizer.synchronize(status);
  EXPECT_OK(status);
  // Device 3 is both removed and pushed, so its removal must come first or it would undo the push.
  // Device 6 is only removed, 1 only pushed, and 2 appears in no request.
  EXPECT_THAT(log, ElementsAre("203009 /0>5120", "203006 03000000/4>0", "203006 06000000/4>0",
                               "203005 010000000100000001000000/5120>0", "203005 010000000300000003000000/5120>0"));
}

TEST_F(Carrier, TheFinalizerWritesTheStoreEvenIfTheCarrierRefuses) {
  replies[203002] = streamOf(cardsOf({{1, k7316}, {2, 29929}}));
  tCarrierDriverInitializer().initializeCarrier(framework, status);
  // Set only now, so that the start above is not affected.
  tScriptedCarrier::refusedCode = 203003;
  tCarrierDriverFinalizer().initialize(framework, status);
  EXPECT_THAT(status, HasCode(-1));
  EXPECT_EQ(log.back(), "203003 /0>0");
  // The refusal is returned as the status, yet the device and its card in slot 1 are both marked
  // missing.
  EXPECT_EQ(describeStore(u"Carrier2"), "Carrier2Dev1? 1?");
}

TEST_F(Carrier, TheClient) {
  struct tBarrenProxy : nQVBROD120::tDriverProxy {
    using tDriverProxy::tDriverProxy;
    // It returns null and leaves the status alone, so the client itself has to notice and report
    // the missing proxy.
    std::unique_ptr<iDriverProxy> createControlProxy(tStatus2&) const override { return nullptr; }
  } barren({}, "");
  tCarrierDriverClient client;
  tStatus2 withoutProxy, uninitialized, testing, resetting;
  client.initialize(barren, withoutProxy);
  EXPECT_THAT(withoutProxy, HasCode(-223100));
  client.reset(uninitialized);
  EXPECT_THAT(uninitialized, HasCode(-223100));

  client.initialize(framework, status);
  client.selfTest(status);
  EXPECT_OK(status);
  // Called through this interface, selfTest and deviceReset must fail without sending anything.
  // The one 203008 in the log comes from the direct call above.
  nQVBROD120::iDriverClient& asDriverClient = client;
  asDriverClient.selfTest(testing);
  EXPECT_THAT(testing, FailedAt(-201380, "tCarrierDriverClient", 85));
  asDriverClient.deviceReset(resetting);
  EXPECT_THAT(resetting, FailedAt(-201380, "tCarrierDriverClient", 96));
  EXPECT_THAT(log, ElementsAre("203008 /0>0"));
  EXPECT_EQ(client.queryInterface(nQVBROD120::iDriverFinalizer::staticGetClass(), status), nullptr);
}

TEST_F(Carrier, ConfigurationFiles) {
  // The second value of a case is the place that the status must report, except for these two
  // markers: 0 expects success, and 1 a failure whose place is left open.
  constexpr u32 kSent = 0;
  constexpr u32 kHeaderCutShort = 1;
  const std::string fiveWords = "00000000 00000002 00000000 dfc00001";
  // The first word decides the length of the header: four words are enough for dfc00003 but not
  // for dfc00004, and dfc00006 passes with nine but not with eight. In the last case 8 +
  // 0xfffffffc wraps to 4, which would seem to fit in the 16 bytes of the file.
  const std::pair<std::string, u32> kCases[] = {
      {"dfc00003 00000010 00000000 00000000", kSent},
      {"dfc00005" + fiveWords, kSent},
      {"dfc00006" + fiveWords + "00000005 00000006 00000007 00000300", kSent},
      {"dfc10001 00000000 00000000 00000000", 88},
      {"dfc00000 00000000 00000000 00000000", 97},
      {"dfc00004 00000000 00000000 00000000 dfc00002", 113},
      {"", kHeaderCutShort},
      {"dfc00003 00000000 00000000 000000", kHeaderCutShort},
      {"dfc00004 00000000 00000000 00000000", kHeaderCutShort},
      {"dfc00006" + fiveWords + "00000005 00000006 00000007", kHeaderCutShort},
      {"dfc00003 00000010 00000002 00000000 aa", 181},
      {"dfc00003 00000011 00000000 00000000", 181},
      {"dfc00003 00000000 7fffffff 00000000", 181},
      {"dfc00003 00000008 fffffffc 00000000", 181},  // The sum wraps around in 32 bits.
  };
  for (const auto& [hex, line] : kCases) {
    SCOPED_TRACE(hex);
    const tName path = writeFile(hex);
    log.clear();
    // The status is shared by all cases, and a failure left in it would spoil the next one.
    status.clear();
    nRELVO100::tCFGHandler file;
    const tAllocationWatch watch;
    file.load(path, status);
    file.download(framework, 203001, status);
    // A size such as 0x7fffffff must be checked against the file before a buffer of that size is
    // allocated.
    EXPECT_LT(watch.largest, 1'000'000u);
    EXPECT_THAT(status, HasCode(line == kSent ? 0 : -201166));
    EXPECT_TRUE(line == kHeaderCutShort || status.getLine() == line) << status.toText();
    // One request if the file was good, otherwise none, since download is given the status in
    // which load failed.
    EXPECT_EQ(log.size(), std::size_t{line == kSent});
  }

  nRELVO100::tCFGHandler file;
  tStatus2 loading, downloading;
  file.load(u"no such file", loading);
  EXPECT_THAT(loading, FailedAt(-201166, "tCFGHandler", 69));
  const std::filesystem::path fifo = rack.path() / "fpgaFiles/qv7304/fifo.cfg";
  // Opening a FIFO that has no writer can block for good, so load has to turn it down as it does a
  // missing file. Where none can be made, this part is skipped.
  if (makeFIFO(fifo)) {
    tStatus2 waiting;
    file.load(nQVTQXS100::fromUTF8(fifo.string()), waiting);
    EXPECT_THAT(waiting, FailedAt(-201166, "tCFGHandler", 69));
  }
  // With a fresh status, the error can only come from download itself, which finds nothing loaded.
  file.download(framework, 203001, downloading);
  EXPECT_THAT(downloading, FailedAt(-50104, "tCFGHandler", 382));
}

}  // namespace
}  // namespace nQVBRANNET100
