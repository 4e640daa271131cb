/*
 * Drives the gx functions as a host program would, through handles made by a test library that
 * counts them and can be told to fail. The Host fixture registers that library, builds inputs and
 * reads outputs by byte offset, and at the end disposes of everything, so each of its tests is
 * also a check for lost handles. The tests cover the answers themselves, the reuse and resizing of
 * outputs, refused arguments and failing allocations. Cases that depend on which run-time library
 * a process finds, or on a missing store, run in child processes that report by exit code or
 * printed codes.
 */
#include <cstdio>
#include <filesystem>
#include <list>
#include <span>
#include <thread>

#include "platform/host/gxrt.h"
#include "platform/os/modules.h"
#include "platform/os/systemRegistry.h"
#include "platform/os/threadSlots.h"
#include "support/tChildProcess.h"
#include "support/tRecordingSink.h"
#include "tImmediateTest.h"
#include "testHost.h"

namespace {

using tTexts = std::vector<std::string>;
using tValues = std::vector<u32>;

nOS::tModule load(const char* path) { return nOS::tModule(nOS::loadModule(fromUTF8(path))); }

// Gives the variable inside the loaded library itself, so tests can set its switches and read its
// counters directly.
tTestHostState& stateOf(const nOS::tModule& testHost) {
  return *static_cast<tTestHostState*>(nOS::findSymbol(testHost.get(), "testHostState"));
}

// Plays the host: it makes handles, reads them by their byte offsets, and in the end disposes of all that it knows.
class Host : public tImmediateTest {
 protected:
  // The members are initialized before this body runs, so the library is already loaded although
  // its member is declared further down.
  Host() { SetGXRTModule(module.get()); }

  // The library is still loaded here, since members go after this body. Elements must be disposed
  // of before the array or table that holds their handles, as they could not be found afterwards.
  // The count then covers handles made by the fixture and by the called functions alike.
  ~Host() override {
    SetGXRTModule(nullptr);
    for (tHostString& input : inputs) dispose(input);
    dispose(text), dispose(numbers), dispose(numberTable);
    for (tHostString& element : elementsOf(texts)) dispose(element);
    for (tHostString& element : elementsOf(textTable)) dispose(element);
    dispose(texts), dispose(textTable);
    EXPECT_EQ(host.liveHandles, 0);
  }

  // The pointer stays good until the end of the test because a std::list does not move its
  // elements when it grows. A vector would leave earlier inputs dangling.
  tHostString* in(std::string_view content) { return &inputs.emplace_back(newString(content)); }

  // Once in a test.
  tHostStringArray* inArray(const tTexts& contents) {
    // The layout is a 32-bit count, four bytes of padding and then 8-byte handles: three strings
    // take 8 + 8 * 3 = 32 bytes. The previous value of texts is overwritten without being disposed
    // of.
    texts = reinterpret_cast<tHostStringArray>(newHandle(8 + 8 * contents.size(), contents.size()));
    for (std::size_t i = 0; i < contents.size(); ++i) elementsOf(texts)[i] = newString(contents[i]);
    return &texts;
  }

  // A host string is a 32-bit length followed directly by its bytes, without a terminator.
  static std::string read(tHostString string) { return {at<char>(string, 4), *at<u32>(string, 0)}; }
  static tValues read(tHostU32Array array) { return {at<u32>(array, 4), at<u32>(array, 4) + *at<u32>(array, 0)}; }

  // With its two counts first.
  static tValues read(tHostU32Table table) { return {at<u32>(table, 0), at<u32>(table, 8) + cellsOf(table)}; }

  template <typename tStrings>
  static tTexts read(tStrings strings) {
    tTexts contents;
    // A null element reads as "null", which keeps it apart from a proper but empty string.
    for (const tHostString element : elementsOf(strings)) contents.push_back(element ? read(element) : "null");
    return contents;
  }

  const nOS::tModule module = load(TEST_HOST_PATH);
  // Depends on module being declared, and so initialized, first. The assignment resets counters
  // and switches that an earlier test may have left in the library.
  tTestHostState& host = stateOf(module) = {};

  tHostString text = nullptr;
  tHostStringArray texts = nullptr;
  tHostStringTable textTable = nullptr;
  tHostU32Array numbers = nullptr;
  tHostU32Table numberTable = nullptr;

 private:
  template <typename T, typename tHandle>
  static T* at(tHandle handle, std::size_t offset) {
    // A handle points to a pointer to the block, and the block may move when it is resized. The
    // address is therefore worked out anew from the handle at each use.
    return reinterpret_cast<T*>(reinterpret_cast<char*>(*handle) + offset);
  }

  template <typename tTable>
  static u32 cellsOf(tTable table) {
    return *at<u32>(table, 0) * *at<u32>(table, 4);
  }

  static std::span<tHostString> elementsOf(tHostStringArray array) {
    // An output that a test never filled is null and counts as having no elements, which lets the
    // destructor treat all tests alike.
    return array ? std::span(at<tHostString>(array, 8), *at<u32>(array, 0)) : std::span<tHostString>();
  }
  static std::span<tHostString> elementsOf(tHostStringTable table) {
    return table ? std::span(at<tHostString>(table, 8), cellsOf(table)) : std::span<tHostString>();
  }

  tHostHandle newHandle(std::size_t size, std::size_t count) {
    // The memory must come from the test library, since that is where handles are counted and
    // where the destructor returns them.
    const tHostHandle handle = nOS::findFunction<decltype(DSNewHandle)>(module.get(), "DSNewHandle")(size);
    *at<u32>(handle, 0) = static_cast<u32>(count);
    return handle;
  }

  tHostString newString(std::string_view content) {
    const tHostHandle handle = newHandle(4 + content.size(), content.size());
    content.copy(at<char>(handle, 4), content.size());
    return reinterpret_cast<tHostString>(handle);
  }

  void dispose(void* handle) {
    const auto function = nOS::findFunction<decltype(DSDisposeHandle)>(module.get(), "DSDisposeHandle");
    if (handle) function(static_cast<tHostHandle>(handle));
  }

  std::list<tHostString> inputs;
};

constexpr char kOneMux[] = "1-Wire 16x1 Mux";
constexpr char kTwoMuxes[] = "1-Wire Dual 8x1 Mux";

TEST_F(Host, TheStoreAnswersWithoutAClient) {
  rack.addClasses(R"({"name": "Old", "base": "PXI-6421", "productNumber": 1, "supported": false})");
  rack.addObjects(R"({"name": "b", "class": "PXI-6421", "enabled": false}, {"name": "Z", "class": "Old"},
                     {"name": "a", "class": "PXI-6421", "missing": true})");
  // With 1 the list also holds the disabled, the missing and the unsupported device; with 0 these
  // three are left out. The order ignores case: "b" comes before "Carrier1Dev1".
  EXPECT_EQ(gxGetInstalledSwitches(1, &texts), 0);
  EXPECT_THAT(read(texts), ElementsAre("a", "b", "Carrier1Dev1", "Chassis1Mod1", "Matrix1", "Mux1", "Z"));
  EXPECT_EQ(gxGetInstalledSwitches(0, &texts), 0);
  EXPECT_THAT(read(texts), ElementsAre("Carrier1Dev1", "Chassis1Mod1", "Matrix1", "Mux1"));

  EXPECT_EQ(gxGetSwitchTopologies(in("MUX1"), &texts), 0);
  // Carrier1 is not a switch. The failed call leaves the topologies of the call before it in
  // place, as the next line shows.
  EXPECT_EQ(gxGetSwitchTopologies(in("Carrier1"), &texts), -200069);
  EXPECT_THAT(read(texts), ElementsAre(kOneMux, kTwoMuxes));

  // A trailing zero byte in the GUID text is accepted.
  EXPECT_EQ(gxGetDeviceIDFromDeviceGUIDString(in(tRack::guidOf(u"Matrix1").toString() + '\0'), &text), 0);
  EXPECT_EQ(gxGetDeviceIDFromDeviceGUIDString(in("no GUID"), &text), kStatusMalformedGUID);
  EXPECT_EQ(read(text), "Matrix1");
}

TEST_F(Host, StringsAreSortedAsPeopleExpect) {
  EXPECT_EQ(gxSmartSortStrings(inArray({"ch10", "", "ch 9", "ch9", "ch1"})), 0);
  // Digits compare as numbers, so ch9 comes before ch10, and the empty string goes last.
  EXPECT_THAT(read(texts), ElementsAre("ch1", "ch 9", "ch9", "ch10", ""));
}

TEST_F(Host, ListsOfNamesBecomeATableFilledUpWithEmptyStrings) {
  rack.write("TopFiles/6421/1WDual8x1Mux.top",
             "[ChannelList]\nNames = a,b,c,x,y\n[MuxList]\nx = a\ny = b,c\n[AnalogBusList]\nx = y\n");
  EXPECT_EQ(gxGetMuxList(in("Mux1"), in(kTwoMuxes), &textTable), 0);
  // The longest row, y with b and c, sets the width at three, so the row of x and a is filled up
  // with one empty string.
  EXPECT_THAT(read(textTable), ElementsAre("x", "a", "", "y", "b", "c"));
  EXPECT_EQ((*textTable)->rows, 2);

  // An error from the host's disposal becomes the code of the call. The table must remain usable
  // all the same: the next call brings it from 2 by 3 down to 1 by 2.
  host.disposalError = -7;
  EXPECT_EQ(gxGetAnalogBusList(in("Mux1"), in(kTwoMuxes), &textTable), -7);
  host.disposalError = 0;
  EXPECT_EQ(gxGetAnalogBusList(in("Mux1"), in(kTwoMuxes), &textTable), 0);
  EXPECT_THAT(read(textTable), ElementsAre("x", "y"));
}

TEST_F(Host, ConnectionsBecomeATableOfChannelIdsFilledUpWithZeros) {
  tTexts channels{"r0", "r1", "r2", "r3"};
  for (int column = 0; column < 16; ++column) channels.push_back('c' + std::to_string(column));
  // The IDs come back in the order asked, so id[0] to id[3] belong to r0 to r3 and id[4] onwards
  // to c0 onwards.
  ASSERT_EQ(gxGetChannelIDMapping(in("Matrix1"), inArray(channels), &numbers), 0);
  const tValues id = read(numbers);
  EXPECT_EQ(gxGetChannelIDMapping(in("Mux1"), &texts, &numbers), -223100);
  EXPECT_EQ(read(numbers), id);

  u8 matches = 9;
  EXPECT_EQ(gxGetCurrentLazyConnections(in("Mux1"), in(kTwoMuxes), &matches, &numberTable), 0);
  EXPECT_EQ(matches, 0);
  // No rows and one column: a row always has a cell for its length, even when there is no path to
  // list.
  EXPECT_THAT(read(numberTable), ElementsAre(0, 1));

  connectMultiple(u"/Matrix1/r0->c0, [c1->r2->c2]", 0, status);
  EXPECT_EQ(gxGetCurrentConnections(in("Matrix1"), in("Configured Topology"), &matches, &numberTable), 0);
  // A device that does not exist leaves both outputs as they were, so the lines below still see
  // the result for Matrix1.
  EXPECT_EQ(gxGetCurrentConnections(in("None"), in(kOneMux), &matches, &numberTable), -200220);
  EXPECT_EQ(matches, 1);
  // Two rows of four cells, the width being one more than the longest path. r0 to c0 is 2, id[0],
  // id[4] and a filling 0; c1 over r2 to c2 is 3, id[5], id[2], id[6].
  EXPECT_THAT(read(numberTable), ElementsAre(2, 4, /**/ 2, id[0], id[4], 0, /**/ 3, id[5], id[2], id[6]));
}

TEST_F(Host, OnlyTheLazyFormsAskForLazyConnections) {
  addScriptedSwitches();
  std::vector<i32> lazyFlags;
  // Notes the first word of each request, the lazy flag, and then refuses, so that no reply has to
  // be made up.
  script = [&](const tGUID&, u32, tBlock& request, tBlock&, tStatus2& outcome) {
    lazyFlags.push_back(request.readI32(outcome));
    outcome.setCode(-1);
  };
  u8 matches = 9;
  stringAttribute("A", kStringCurrentConnections, kOneMux);
  stringAttribute("A", kStringCurrentLazyConnections, kOneMux);
  EXPECT_EQ(gxGetCurrentConnections(in("A"), in(kOneMux), &matches, &numberTable), -1);
  EXPECT_EQ(gxGetCurrentLazyConnections(in("A"), in(kOneMux), &matches, &numberTable), -1);
  EXPECT_THAT(lazyFlags, ElementsAre(0, 1, 0, 1));

  // A device that refuses still leaves empty outputs.
  EXPECT_EQ(matches, 0);
  EXPECT_THAT(read(numberTable), ElementsAre(0, 1));
}

TEST_F(Host, SingleValuesReachTheDeviceAndComeBack) {
  const tHostString* const mux = in("Mux1");
  u32 number = 0;
  i32 limit = 0;
  u8 flag = 9;
  EXPECT_EQ(gxGetCurrentTopology(mux, &text), 0);
  EXPECT_EQ(read(text), kOneMux);
  EXPECT_EQ(gxGetNumberOfBanks(mux, in(kTwoMuxes), &number), 0);
  // An unknown topology leaves number at the 2 of the call before.
  EXPECT_EQ(gxGetNumberOfBanks(mux, in("none"), &number), -200198);
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(gxGetHasSlowCommDevice(in("Chassis1Mod1"), &flag), 0);
  EXPECT_EQ(flag, 1);

  EXPECT_EQ(gxSetExtTrigOutPullEnable(mux, 1), 0);
  // Attribute 10002 can be read but not written by number. It still reads 1, as set by the
  // function just above, after the refused attempt to write 0.
  EXPECT_EQ(gxSetU32SwitchAttribute(mux, 10002, 0), -223100);
  EXPECT_EQ(gxGetU32SwitchAttribute(mux, 10002, &number), 0);
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(gxSetI32SwitchAttribute(mux, 11000, 5), 0);
  EXPECT_EQ(gxGetI32SwitchAttribute(mux, 11000, &limit), 0);
  EXPECT_EQ(limit, 5);
  EXPECT_EQ(gxSetRelayCount(mux, in("k3"), 1234), 0);
  EXPECT_EQ(gxGetRelayClosedCount(mux, in("k3"), &number), 0);
  EXPECT_EQ(number, 1234u);

  const f64 hertz = 100e6;
  f64 loss = 0;
  f64 celsius = 0;
  EXPECT_EQ(gxGetInsertionLossInDB(mux, in("ch0"), &hertz, &loss, &celsius), 0);
  EXPECT_DOUBLE_EQ(loss, -0.15);
  EXPECT_EQ(celsius, 25);

  EXPECT_EQ(gxUpgradeFPGACode(mux, in(rack.write("image.bin", "\x01\xFE") + '\0')), 0);
  EXPECT_EQ(gxGetBootFlashContents(mux, &numbers), 0);
  // Each byte of the flash arrives as a word of its own. The image has two bytes, and the third
  // word shows that what follows it reads as 0xFF; the rest is not compared.
  tValues flash = read(numbers);
  flash.resize(3);
  EXPECT_THAT(flash, ElementsAre(0x01, 0xFE, 0xFF));
  EXPECT_EQ(gxGetBootFlashContents(in("None"), &numbers), -200220);
  // On failure this output is emptied, whereas the text, table and single number outputs of the
  // tests above keep their old content.
  EXPECT_THAT(read(numbers), IsEmpty());
}

TEST_F(Host, ScanListMemoryIsScaledByAnEighthOfItsThirdValue) {
  addScriptedSwitches();
  script = [](const tGUID&, u32, tBlock&, tBlock& reply, tStatus2& outcome) {
    for (const u32 word : {4'000'000'000u, 3u, 20u}) reply.writeU32(word, outcome);
  };
  f64 scaled[2] = {};
  u32 values[3] = {};
  // With one output null the call still succeeds, but the three plain values are not written.
  EXPECT_EQ(gxGetScanlistMemoryInfo(in("A"), &scaled[0], nullptr, &values[0], &values[1], &values[2]), 0);
  EXPECT_THAT(values, ElementsAre(0, 0, 0));
  EXPECT_EQ(gxGetScanlistMemoryInfo(in("A"), &scaled[0], &scaled[1], &values[0], &values[1], &values[2]), 0);
  EXPECT_THAT(values, ElementsAre(4'000'000'000u, 3, 20));
  // The factor is 20 / 8 = 2.5, which gives 4,000,000,000 * 2.5 = 1e10 and 3 * 2.5 = 7.5. The
  // first product would not fit into 32 bits.
  EXPECT_THAT(scaled, ElementsAre(1e10, 7.5));
}

TEST_F(Host, ANullInputIsEmptyButANullOutputOrANegativeCountIsRefused) {
  tHostStringBlock* noBlock = nullptr;
  const tHostString noMaster = &noBlock;
  // Three forms of an empty name: a handle to a null block, a null handle, and a string of length
  // 0. Each is taken as the name of a device that does not exist, as is the null pointer below.
  for (const tHostString* const empty : {&noMaster, &std::as_const(text), static_cast<const tHostString*>(in(""))}) {
    EXPECT_EQ(gxGetCurrentTopology(empty, &text), -200220);
  }
  EXPECT_EQ(gxGetCurrentTopology(nullptr, &text), -200220);

  const tHostString* const mux = in("Mux1");
  const tHostString* const topology = in(kOneMux);
  // Its length becomes -1 below, to stand for a damaged input string. The array made after it gets
  // a count of -1 and serves both as the input of the sort and as an output.
  const tHostString* const negative = in("Mux1");
  (**negative)->length = -1;
  (**inArray({}))->count = -1;
  u8 flag = 0;
  u32 number = 0;
  f64 real = 0;
  const i32 codes[] = {
      gxGetInstalledSwitches(1, nullptr),
      gxGetDeviceIDFromDeviceGUIDString(in(tRack::guidOf(u"Mux1").toString()), nullptr),
      gxSmartSortStrings(nullptr),
      gxGetU32SwitchAttribute(mux, 10000, nullptr),
      gxGetI32SwitchAttribute(mux, 11000, nullptr),
      gxGetSwitchTopologies(mux, nullptr),
      gxGetCurrentTopology(mux, nullptr),
      gxGetNumberOfBanks(mux, topology, nullptr),
      gxGetMuxList(mux, topology, nullptr),
      gxGetCurrentConnections(mux, topology, nullptr, &numberTable),
      gxGetCurrentLazyConnections(mux, topology, &flag, nullptr),
      gxGetRelayClosedCount(nullptr, in("k0"), &number),
      gxGetRelayClosedCount(mux, nullptr, &number),
      gxGetRelayClosedCount(mux, in("k0"), nullptr),
      gxGetHasSlowCommDevice(mux, nullptr),
      gxGetBootFlashContents(mux, nullptr),
      gxGetInsertionLossInDB(mux, in("ch0"), nullptr, &real, &real),
      gxGetInsertionLossInDB(mux, in("ch0"), &real, nullptr, &real),
      gxGetInsertionLossInDB(mux, in("ch0"), &real, &real, nullptr),
      gxGetCurrentTopology(negative, &text),
      gxUpgradeFPGACode(mux, negative),
      gxSmartSortStrings(&texts),
      gxGetInstalledSwitches(1, &texts),
  };
  // The count must go back to 0 afterwards: the destructor reads it as unsigned, and -1 would send
  // it through some four billion elements.
  EXPECT_THAT(codes, testing::Each(-223100));
  (*texts)->count = 0;
}

TEST_F(Host, AHostThatRunsOutOfMemoryFailsTheCallAndLosesNoHandle) {
  const tHostString* const mux = in("Mux1");
  const tHostString* const topology = in(kOneMux);
  u8 matches = 0;
  // Repeats the call with the first request failing, then the second, and so on. The loop relies
  // on the host zeroing failingRequest once it has failed that request. A number still standing
  // after the call means that the call made fewer requests, so the last code is that of an
  // undisturbed run.
  const auto codesOf = [&](auto call) {
    std::vector<i32> codes;
    for (int request = 1; codes.empty() || host.failingRequest == 0; ++request) {
      host.failingRequest = request;
      codes.push_back(call());
    }
    host.failingRequest = 0;
    return codes;
  };

  // The array and its two empty strings, and then the two texts.
  EXPECT_THAT(codesOf([&] { return gxGetSwitchTopologies(mux, &texts); }),
              ElementsAre(-50352, -50352, -50352, -223100, -223100, 0));
  // One request is for the table and 17 for the names of its only row, a common and 16 channels.
  // The first failure has a code of its own, and the run after the 18 failures succeeds.
  std::vector<i32> expected(1 + 17, -223100);
  expected.front() = -50352;
  expected.push_back(0);
  EXPECT_EQ(codesOf([&] { return gxGetMuxList(mux, topology, &textTable); }), expected);

  // Creating the handles, and then resizing them.
  for (int round = 0; round < 2; ++round) {
    EXPECT_THAT(codesOf([&] { return gxGetCurrentTopology(mux, &text); }), ElementsAre(-223100, 0));
    EXPECT_THAT(codesOf([&] { return gxGetCurrentConnections(mux, topology, &matches, &numberTable); }),
                ElementsAre(-50352, 0));
  }
}

TEST_F(Host, TheThreadsModuleGoesFirstAndOneWithoutTheFunctionFailsTheCall) {
  const u32 slot = nOS::allocateThreadSlot();
  SetGXRTTLSIndex(slot);
  // The slot belongs to this thread alone and names a module that has no DSNewHandle.
  nOS::setThreadSlot(slot, nOS::getProgramModule());

  const tRecordingSink sink;
  // The call does not fall back on the test library when the thread's module lacks the function.
  // It fails and reports the missing name.
  EXPECT_EQ(gxSmartSortStrings(&texts), -223100);
  EXPECT_THAT(sink.lines, ElementsAre(testing::HasSubstr("DSNewHandle")));
  // In a new thread the slot is empty, so the module set by the fixture serves and the same call
  // succeeds.
  std::thread([&] { EXPECT_EQ(gxSmartSortStrings(&texts), 0); }).join();

  // The index has to be withdrawn before the slot is freed, or later calls would still look into a
  // slot that may be given to somebody else.
  SetGXRTTLSIndex(nOS::kNoThreadSlot);
  nOS::freeThreadSlot(slot);
  SetGXRTModuleHook(nOS::getProgramModule());
  SetGXRTTLSIndexHook(slot);
  EXPECT_EQ(gxSmartSortStrings(&texts), 0);
  // Neither of the two hook calls diverted the sort to the program's module, and the array created
  // in the other thread was used again.
  EXPECT_EQ(host.liveHandles, 1);
}

// The library settles on a run-time library once, so each of these has a process of its own.

CHILD_ROLE(sortWithALoadedRunTime) {
  const nOS::tModule loaded = load(TEST_HOST_PATH);
  static tHostStringArray strings = nullptr;
  // Nobody named the library as the host here, so a live handle in it proves that the loaded copy
  // was found and used.
  return gxSmartSortStrings(&strings) != 0 || stateOf(loaded).liveHandles != 1;
}

CHILD_ROLE(askWithoutAnyHost) {
  tHostStringArray devices = nullptr;
  tHostU32Table table = nullptr;
  u8 matches = 0;
  if (gxGetInstalledSwitches(0, &devices) != 0) return 1;
  // The names are sorted as Carrier1Dev1, Chassis1Mod1, Matrix1, Mux1, so index 2 is the matrix.
  // This points into the array and must not be used after that is disposed of.
  const tHostString* const matrix = (*devices)->strings + 2;
  tStatus2 status;
  // Creates the table while nothing is connected, so the second call has to enlarge one that
  // exists. A first cell of 2 is the length of the path from r0 to c0.
  gxGetCurrentConnections(matrix, nullptr, &matches, &table);
  connectSingle(u"/Matrix1/r0", u"c0", 0, status);
  if (gxGetCurrentConnections(matrix, nullptr, &matches, &table) != 0 || (*table)->values[0] != 2) return 2;

  // Loaded only after the calls. Loading it earlier would turn this into the case of a run-time
  // library that is already there.
  const nOS::tModule runTime = load(GXRT_PATH);
  const auto dispose = nOS::findFunction<decltype(DSDisposeHandle)>(runTime.get(), "DSDisposeHandle");
  for (const tHostString name : std::span((*devices)->strings, 4)) dispose(reinterpret_cast<tHostHandle>(name));
  // The sum is the exit code, so the parent sees 0 when the disposals report no error.
  return dispose(reinterpret_cast<tHostHandle>(devices)) + dispose(reinterpret_cast<tHostHandle>(table));
}

TEST_F(Host, WithoutOneALoadedRunTimeLibraryServesOrElseOurOwn) {
  EXPECT_EQ(tChildProcess("sortWithALoadedRunTime").wait(), 0);
  EXPECT_EQ(tChildProcess("askWithoutAnyHost").wait(), 0);
}

// Says, twice, what each call that asks the store's client libraries gives, for the device Mux1 of the GUID given.
CHILD_ROLE(askTheStoresClientLibraries) {
  const nOS::tModule module = load(TEST_HOST_PATH);
  SetGXRTModule(module.get());
  const auto newString = [&](const std::string& content) {
    const auto handle = nOS::findFunction<decltype(DSNewHandle)>(module.get(), "DSNewHandle")(4 + content.size());
    const auto string = reinterpret_cast<tHostString>(handle);
    (*string)->length = static_cast<i32>(content.size());
    content.copy((*string)->text, content.size());
    return string;
  };
  const tHostString mux = newString("Mux1");
  // The GUID has to come from the parent, since this process may run without a store to look it up
  // in.
  const tHostString guid = newString(arguments.at(0));
  for (int round = 0; round < 2; ++round) {
    tHostStringArray strings = nullptr;
    tHostString text = nullptr;
    u32 value = 0;
    tStatus2 status;
    connectSingle(u"/Mux1/ch9", u"com0", 0, status);
    // A braced list is evaluated from left to right, so the codes are printed in the order in
    // which the calls are made.
    const i32 codes[] = {gxGetInstalledSwitches(1, &strings),
                         gxGetSwitchTopologies(&mux, &strings),
                         gxGetDeviceIDFromDeviceGUIDString(&guid, &text),
                         getU32SwitchAttribute("Mux1", 10000, &value),
                         gxGetU32SwitchAttribute(&mux, 10000, &value),
                         status.getCode()};
    for (const i32 code : codes) std::printf("%d ", code);
    std::printf("\n");
    if (strings || text) return 1;  // no call may have answered
  }
  const auto dispose = nOS::findFunction<decltype(DSDisposeHandle)>(module.get(), "DSDisposeHandle");
  return dispose(reinterpret_cast<tHostHandle>(mux)) + dispose(reinterpret_cast<tHostHandle>(guid));
}

// As the platform directory's page says, for each way of missing the directory, its registry.json or its store: the
// codes of gxGetInstalledSwitches, gxGetSwitchTopologies, gxGetDeviceIDFromDeviceGUIDString, getU32SwitchAttribute,
// gxGetU32SwitchAttribute and connectSingle, the same at a second call.
TEST_F(Host, TheCallsThatAskTheStoresClientLibrariesSayWhatIsMissing) {
  if (nOS::hasSystemRegistry()) GTEST_SKIP() << "the registry is the machine's, which other test programs share";
  const std::string guid = tRack::guidOf(u"Mux1").toString();
  const auto ask = [&] {
    // Each question gets a new process, which inherits the environment as it is at that moment and
    // has no libraries or results left from an earlier one.
    tChildProcess child("askTheStoresClientLibraries", {guid});
    const std::string first = child.readLine();
    EXPECT_EQ(child.readLine(), first) << "at the second call";
    EXPECT_EQ(child.wait(), 0);
    return first;
  };
  // The trailing space is part of the text, because the child prints one after each code.
  const std::string kUnset = "-2147467259 -2147467259 -223109 -88600 -88600 -88600 ";
  {
    const tScopedVariable unset(nOS::kPlatformDirectoryVariable, nullptr);
    EXPECT_EQ(ask(), kUnset);
  }
  {
    // An empty variable must count as one that is not set.
    const tScopedVariable emptied(nOS::kPlatformDirectoryVariable, "");
    EXPECT_EQ(ask(), kUnset);
  }
  std::filesystem::rename(rack.path() / "registry.json", rack.path() / "registry.aside");
  EXPECT_EQ(ask(), "-2147467259 -2147467259 -223109 -223109 -223109 -223109 ");
  std::filesystem::rename(rack.path() / "registry.aside", rack.path() / "registry.json");
  // Comes last because, unlike the registry file, the store is not put back.
  std::filesystem::remove(rack.storePath());
  EXPECT_EQ(ask(), "-88500 -88500 -223109 -88500 -88500 -88500 ");
}

}  // namespace
