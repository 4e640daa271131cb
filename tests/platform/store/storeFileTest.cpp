/*
 * Checks the store file itself: how damage is reported, how edits and saves from other threads and
 * processes come together, and what happens when files in the platform directory are linked, cut
 * short, removed or replaced. Each test works on the store of its own tRack and reaches it through
 * objects by name, through sessions, or through child processes that run one of the roles defined
 * here. Child processes tell their result by exit code or by a line of output. Several tests call
 * closeStore so that the next access has to start from the file.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/directories/directories.h"
#include "platform/os/files.h"
#include "platform/os/modules.h"
#include "platform/os/taskMemory.h"
#include "platform/store/ids.h"
#include "platform/store/storageSessions.h"
#include "platform/store/tHOLConfiguration.h"
#include "support/allocations.h"
#include "support/fifo.h"
#include "support/machine.h"
#include "support/status.h"
#include "support/tChildProcess.h"
#include "support/tRack.h"
#include "support/tRecordingSink.h"

namespace {

using namespace nQVHOLM100;
using namespace nQVSTOV100;
using namespace nQVTQXA100;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// Looks the object up in the configuration on each call, by the GUID that its name has at that
// moment. The status is dropped here; callers notice a failure by what they do with the object.
IvrxObjectEZPtr objectNamed(const tName& name) {
  tStatus2 status;
  return nQVSTOVAI100::getHOLConfigInstance(u"", status)->getObject(tRack::guidOf(name).getPlain(), status);
}

u32 readNumber(const tName& name, u32 id) {
  u32 value = 0;
  EXPECT_EQ(objectNamed(name)->getU32(id, &value), kVRXOk);
  return value;
}

class StoreFile : public testing::Test {
 protected:
  void TearDown() override { EXPECT_OK(status); }

  // Uses a status of its own, so an expected failure is returned as a code and does not reach the
  // check in TearDown.
  i32 open() {
    tStatus2 own;
    const tScopedStorageSession session({}, own);
    return own.getCode();
  }

  // The counter carries what the last look saw from call to call, so a true answer uses up the
  // change: asking again gives false.
  bool hasChanged() {
    return nQVSTOVAI100::getHOLConfigInstance(u"", status)->isVRXConfigurationChanged(changeCounter, status);
  }

  tRack rack;
  tStatus2 status;
  // Starts at 0, so the first look reports a change.
  u32 changeCounter = 0;
};

TEST_F(StoreFile, ADamagedOneIsLoggedOnceWithItsFaultAndNeverOverwritten) {
  using namespace std::string_view_literals;
  // In each row, from is replaced by to, and logged must occur in the one line written. Texts with
  // a zero byte need the sv suffix, as a view made from a plain pointer would end at the zero.
  // They are split after the escape because a 1 directly behind \0 or \x01 would be read as part
  // of it.
  const struct {
    std::string_view from, to;
    const char* logged;
  } cases[] = {
      {R"("version": 1,)", "\"version\": 1,\n  oops", "line 3, column"},
      // A zero or another control character in a text would be taken up to it, or kept as it is.
      {R"("name": "Mux1",)",
       "\"name\": \"Mux\0"
       "1\","sv,
       "column 18: a control character"},
      {R"("name": "Mux1",)", R"("name": "Mux\u00001",)", "column 18: a control character"},
      {R"("name": "Mux1",)",
       "\"name\": \"Mux\x01"
       "1\","sv,
       "column 18: a control character"},
      {R"("name": "Mux1",)", "\"name\": \"Mux1\"\0,"sv, "column 20: a control character"},
      {R"("version": 1)", R"("version": 2)", "version: this version cannot be read"},
      {R"("version": 1,)", "", R"(the top level: "version" is missing)"},
      {R"("impedance": 50)", R"("impedence": 50)", R"(classes["PXI-6421"].switch.impedence: the store knows nothing)"},
      {R"("impedance": 50)", R"("impedance": "50")", "impedance: a number is expected"},
      {R"("impedance": 50)", R"("impedance": 50, "impedance": 75)", "impedance: it is given twice"},
      {R"("columns": 8)", R"("columns": 8.5)", "switch.topologies[1].columns: a whole number is expected"},
      {R"("slot": 1)", R"("slot": -1)", R"(objects["Carrier1/Card1"].slot: it is out of range)"},
      {R"(["r2", "r3"])", R"(["r2", 3])", "reservedForRoutingChannels[1]: a text is expected"},
      {R"("class": "PXI-6407")", R"("class": "PXI-1")", R"(objects["Matrix1"].class: no class of that name)"},
      {R"("name": "Matrix1")", R"("name": "MUX1")", R"(objects["MUX1"]: its name is taken)"},
      {R"("name": "Mux1",)", R"("name": "Mux1", "parent": "Mux1/Block",)", "the object would hold itself"},
      {"38BDAAEB-", "38BDAAEB", R"(classes["KESK switch"].guid: a GUID is expected)"},
  };
  const std::string sound = readFile(rack.storePath());
  // Fetched while the store is sound, so that the later set gets as far as the damaged file and
  // does not fail on the lookup.
  const IvrxObjectEZPtr mux = objectNamed(u"Mux1");
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.to));
    // Starts each round from the sound text, so faults do not add up.
    rack.write("store.json", sound);
    rack.edit(each.from, each.to);
    const std::string damaged = readFile(rack.storePath());
    // A new sink for each round. Both the open and the set below fail on the same fault, yet only
    // one line may be logged.
    const tRecordingSink sink;
    EXPECT_EQ(open(), kStatusStoreDamaged);
    EXPECT_EQ(mux->setU32(kPropertyModuleID, 1), kStatusStoreDamaged);
    EXPECT_THAT(sink.lines, ElementsAre(testing::AllOf(HasSubstr("store.json: "), HasSubstr(each.logged))));
    // The refused save must leave the damaged text byte for byte, so that it can still be repaired
    // by hand.
    EXPECT_EQ(readFile(rack.storePath()), damaged);
  }
}

TEST_F(StoreFile, ASaveBuildsOnAnEditThatTheProcessHasNotSeenYet) {
  const IvrxObjectEZPtr mux = objectNamed(u"Mux1");
  const std::string sound = readFile(rack.storePath());
  const tRecordingSink sink;
  rack.write("store.json", "{");
  EXPECT_EQ(mux->setU32(kPropertyModuleID, 1), kStatusStoreDamaged);
  EXPECT_EQ(readFile(rack.storePath()), "{");

  rack.write("store.json", sound);
  // A fault does not stick: once the text is sound again, the store opens.
  EXPECT_EQ(open(), 0);
  // Both names have seven letters, so the size of the file stays the same and cannot give the edit
  // away.
  rack.write("store.json", std::string(sound).replace(sound.find("Matrix1"), 7, "Renamed"));
  // Nothing has read the store since the edit. Had the save built on what the process knew before,
  // Renamed would be lost.
  EXPECT_EQ(mux->setU32(kPropertyModuleID, 1), kVRXOk);
  EXPECT_THAT(readFile(rack.storePath()), HasSubstr("Renamed"));

  std::filesystem::remove(rack.storePath());
  EXPECT_EQ(mux->setU32(kPropertyModuleID, 2), kStatusStoreMissing);
  EXPECT_FALSE(std::filesystem::exists(rack.storePath())) << "a save makes no store";
}

TEST_F(StoreFile, FollowsThePlatformDirectory) {
  const tRecordingSink sink;
  EXPECT_EQ(objectNamed(u"Mux1")->setU32(kPropertyProductNumber, 7), kVRXOk);
  {
    const tTemporaryDirectory empty;
    // The scoped variables of this block are undone in reverse order, which ends with the rack's
    // directory in force again.
    const tScopedVariable variable(nOS::kPlatformDirectoryVariable, empty.path().string().c_str());
    // A directory without a store is reported as such, and nothing is created in it.
    EXPECT_EQ(open(), kStatusStoreMissing);
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    const tScopedVariable unset(nOS::kPlatformDirectoryVariable, nullptr);
    EXPECT_EQ(open(), kStatusNoPlatformDirectory);
    // A variable that is set but empty counts as not set.
    const tScopedVariable emptied(nOS::kPlatformDirectoryVariable, "");
    EXPECT_EQ(open(), kStatusNoPlatformDirectory);
    EXPECT_EQ(nQVPELO100::getQuendra32DirectoryName(status), u"");
    EXPECT_EQ(std::exchange(status, {}).getCode(), kStatusNoPlatformDirectory);
  }
  // Four calls failed but two lines are logged: the three without a directory share one.
  EXPECT_THAT(sink.lines,
              ElementsAre(HasSubstr("store.json: it is missing"), HasSubstr("RELVOU_PLATFORM_DIR is not set")));
  EXPECT_EQ(readNumber(u"Mux1", kPropertyProductNumber), 7u);
  // A second rack takes over the platform directory. Its Mux1 has the number from the rack's own
  // text, not the 7 stored above.
  const tRack other;
  EXPECT_EQ(readNumber(u"Mux1", kPropertyProductNumber), 6421u);
}

TEST_F(StoreFile, KeepsValuesExactlyAndRefusesThoseItCannot) {
  constexpr u32 kUnnamedNumber = 0x68C00999;
  const IvrxObjectEZPtr mux = objectNamed(u"Mux1");
  // The sum is 0.30000000000000004, so a text with fewer than 17 digits would read back as another
  // number.
  EXPECT_EQ(mux->setF64(kUnnamedNumber, 0.1 + 0.2), kVRXOk);
  // Has quotes and a backslash, which need escapes in the file, and a character that takes two
  // UTF-16 units.
  EXPECT_EQ(mux->setString(kPropertyDisplayName, u"\"Rack\\1\" \u00E9\U0001F50C"), kVRXOk);
  EXPECT_EQ(mux->setU32(kPropertyIsPhantom, 0xFFFFFFFF), kVRXOk);
  // Infinity, for which JSON has no number.
  EXPECT_EQ(mux->setF64(kUnnamedNumber, 1 / std::stod("0")), kVRXInvalidArgument);
  // The module ID is an unsigned number, and a signed one is refused even where the value would
  // fit.
  EXPECT_EQ(mux->setI32(kPropertyModuleID, 1), kVRXInvalidArgument);
  EXPECT_EQ(mux->setString(kPropertyDeviceIdentifier, u"Other"), kVRXInvalidArgument);
  // Makes the reads below come from the file and not from memory.
  nQVSTOVAI100::closeStore();

  f64 number = 0;
  char16_t* text = nullptr;
  EXPECT_EQ(mux->getF64(kUnnamedNumber, &number), kVRXOk);
  EXPECT_EQ(number, 0.1 + 0.2);
  ASSERT_EQ(mux->getString(kPropertyDisplayName, &text), kVRXOk);
  EXPECT_EQ(std::u16string(nOS::tTaskText(text).get()), u"\"Rack\\1\" \u00E9\U0001F50C");
  EXPECT_EQ(readNumber(u"Mux1", kPropertyIsPhantom), 0xFFFFFFFF);
  // The next id was never set, and that is an error, not a zero.
  EXPECT_EQ(mux->getF64(kUnnamedNumber + 1, &number), kVRXNoSuchProperty);
  EXPECT_THAT(readFile(rack.storePath()), HasSubstr("The library knows a device's topology")) << "comments stay";
}

CHILD_ROLE(setsTheDirtyBit) {
  tStatus2 status;
  nQVSTOVAI100::setSwitchDirtyBit(status);
  return status.isFatal();
}

TEST_F(StoreFile, ReportsEachChangeOnce) {
  EXPECT_TRUE(hasChanged());
  EXPECT_FALSE(hasChanged());
  objectNamed(u"Mux1")->setU32(kPropertyModuleID, 1);
  EXPECT_TRUE(hasChanged());
  EXPECT_FALSE(hasChanged());
  // The change comes from another process, which has its own memory, so it can be seen only
  // through what the processes share.
  EXPECT_EQ(tChildProcess("setsTheDirtyBit").wait(), 0);
  EXPECT_TRUE(hasChanged());
  EXPECT_FALSE(hasChanged());

  std::string text = readFile(rack.storePath());
  // An edit by hand goes past the store's own saves, so it may be noticed later than they are.
  rack.write("store.json", text.replace(text.find("Matrix1"), 7, "Renamed"));
  // Waits up to 100 times 50 ms, which is 5 seconds, and stops at the first true answer.
  for (int tries = 0; tries < 100 && !hasChanged(); ++tries) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(tRack::guidOf(u"Renamed").isNull()) << "an edit by hand is noticed too";
}

TEST_F(StoreFile, IsNotReadAgainForEachLook) {
  // Takes the first look, which may read the file, before the counting starts.
  hasChanged();
  const tAllocationWatch watch;
  for (int i = 0; i < 1000; ++i) hasChanged();
  // Fewer than 100 allocations for 1000 looks means that at least nine in ten allocate nothing,
  // which rules out reading the text each time.
  EXPECT_LT(watch.count, 100u);
}

// Adds 1 to the slots of both cards in each save: so many times, or with no count until it is killed.
CHILD_ROLE(countsUp) {
  tStatus2 status;
  const tScopedStorageSession session({}, status);
  // Ends at the first failure, which then becomes exit code 1. Without an argument the count of
  // rounds has no limit.
  for (int done = 0; status.isNotFatal() && (arguments.empty() || done < std::stoi(arguments[0])); ++done) {
    // The writer holds the lock from here to the end of the round. Reading the slot, adding 1 and
    // saving under one lock is what keeps another process from saving in between and having its
    // step lost.
    tStorageSessionWriterWithLock writer(session.get(), status);
    for (const tName name : {u"Carrier1/Card1", u"Carrier1/Card2"}) {
      const tYZGUID card = writer.getObjectGUIDFromName(name, kStorageClassCard, status);
      writer.setAttributeU32(card, kAttributeSlot, writer.getAttributeU32(card, kAttributeSlot, status) + 1, status);
    }
    writer.save(status);
    // Tells the parent that the first save is over and that killing may begin.
    if (done == 0) std::puts("saving");
  }
  return status.isFatal();
}

TEST_F(StoreFile, WritersOfSeveralProcessesAndThreadsLoseNothing) {
  constexpr u32 kFirstUnnamed = 0x58C00900;
  tChildProcess first("countsUp", {"20"});
  tChildProcess second("countsUp", {"20"});
  // Each set is a save of its own, so the two threads and the two children compete for the lock
  // many times.
  const auto setTen = [](const tName& device) {
    for (u32 i = 0; i < 10; ++i) EXPECT_EQ(objectNamed(device)->setU32(kFirstUnnamed + i, i), kVRXOk);
  };
  std::thread thread(setTen, u"Mux1");
  setTen(u"Carrier1/Card1");
  thread.join();
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);

  // The slot starts at 1, and two children add 20 each.
  EXPECT_EQ(readNumber(u"Carrier1/Card1", kAttributeSlot), 41u);
  for (u32 i = 0; i < 10; ++i) {
    EXPECT_EQ(readNumber(u"Mux1", kFirstUnnamed + i), i);
    EXPECT_EQ(readNumber(u"Carrier1/Card1", kFirstUnnamed + i), i);
  }
}

// What an account that may write the platform directory could plant: nothing it does makes a writer write elsewhere,
// hang or tear the store, and once it is gone the next writer saves.
TEST_F(StoreFile, LinksAndFIFOsInThePlatformDirectoryAreRefused) {
  namespace fs = std::filesystem;
  const tTemporaryDirectory elsewhere;
  const std::string precious = elsewhere.write("precious", "the victim's");
  const fs::path run = rack.path() / "run";
  // The folder has to be there first, as two of the files are planted in it.
  ASSERT_EQ(nOS::makeSharedFolder(run.string()), nOS::tOpenOutcome::kOpened);

  // victimsExit is the exit code of a writer that meets the planted file: 1 if it must refuse, 0
  // if the file does not concern it.
  const struct {
    fs::path planted;
    bool isFIFO;
    int victimsExit;
  } cases[] = {
      {run / "store.count", false, 1},  // the store is read, but not replaced without its count
      {run / "store.writer", false, 1}, {run / "store.new", false, 0},  // where drafts used to go
      {rack.storePath(), false, 1},     {rack.storePath(), true, 1},
  };
  u32 saves = 0;
  for (const auto& [planted, isFIFO, victimsExit] : cases) {
    SCOPED_TRACE(planted.string() + (isFIFO ? " as a FIFO" : " as a link"));
    // The store is moved aside since it must come back with its contents; the other files are
    // removed.
    const fs::path kept = rack.path() / "kept";
    const bool isStore = planted == rack.storePath();
    if (isStore) {
      fs::rename(planted, kept);
    } else {
      fs::remove(planted);
    }
    std::error_code error;
    // Not each system can make a link or a FIFO for the test. The row is then skipped, but only
    // after the store has been put back.
    const bool isPlanted = isFIFO ? makeFIFO(planted) : (fs::create_symlink(precious, planted, error), !error);
    if (isPlanted) {
      EXPECT_EQ(tChildProcess("countsUp", {"1"}).wait(), victimsExit);
      EXPECT_EQ(readFile(precious), "the victim's");
      // Only a writer that went through has raised the slots.
      saves += victimsExit == 0;
      fs::remove(planted);
    }
    // Comes before the skip below, or the remaining rows would run without a store.
    if (isStore) fs::rename(kept, planted);
    if (!isPlanted) continue;

    // With the planted file gone, the next writer saves without further help.
    EXPECT_EQ(tChildProcess("countsUp", {"1"}).wait(), 0);
    EXPECT_EQ(readFile(precious), "the victim's");
    ++saves;
  }
  nQVSTOVAI100::closeStore();
  // Card2 starts at slot 2. If all five files could be planted, there are six saves, one beside
  // store.new and one after each row, and the slot is 8.
  EXPECT_EQ(readNumber(u"Carrier1/Card2", kAttributeSlot), 2 + saves) << "each save whole, and none lost";
}

TEST_F(StoreFile, AWriterRefusesARunFolderThatOthersMayUseAndAReaderGoesOn) {
  namespace fs = std::filesystem;
  const tTemporaryDirectory elsewhere;
  const std::string run = (rack.path() / "run").string();
  const struct {
    std::function<bool()> plant;  // false where the system cannot
    const char* logged;
  } cases[] = {
      {[&] {
         EXPECT_EQ(nOS::makeSharedFolder(run), nOS::tOpenOutcome::kOpened);
         // Opens the folder to each account. Where this does not make the folder count as refused,
         // the row is skipped.
         fs::permissions(run, fs::perms::all);
         return nOS::makeSharedFolder(run) == nOS::tOpenOutcome::kRefused;
       },
       "run: it is open to accounts outside the group; remove it"},
      {[&] {
         std::error_code error;
         fs::create_directory_symlink(elsewhere.path(), run, error);
         return !error;
       },
       "run: it is a link; remove it"},
  };
  for (const auto& [plant, logged] : cases) {
    SCOPED_TRACE(logged);
    // Removes what an earlier row or use left, so that plant starts without the folder.
    fs::remove_all(run);
    if (!plant()) continue;  // on Windows, the folder's access list decides, and Wine makes no links
    const tRecordingSink sink;
    // The first round meets the planted folder and must refuse to write. Its last step removes the
    // folder, so the second round succeeds.
    for (const i32 expected : {kStatusUnsafePlatformDirectory, kStatusSuccess}) {
      tStatus2 own;
      const tScopedStorageSession session({}, own);
      tStorageSessionWriterWithLock writer(session.get(), own);
      EXPECT_EQ(own.getCode(), expected);
      // Reading works in both rounds, also while writers are refused.
      EXPECT_EQ(readNumber(u"Mux1", kPropertyProductNumber), 6421u);
      // Removes a link itself and not what it leads to.
      fs::remove_all(run);
    }
    // The folder is met more than once but named in one line.
    EXPECT_THAT(sink.lines, ElementsAre(HasSubstr(logged)));
  }
  // Nothing was written through the link.
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

// A second name would let a save change the file of that name too, or a count be kept in it.
TEST_F(StoreFile, AStoreOrACountWithASecondNameIsRefusedAndNamed) {
  namespace fs = std::filesystem;
  const tTemporaryDirectory elsewhere;
  const std::string precious = elsewhere.write("precious", "the victim's");
  const fs::path other = elsewhere.path() / "store";
  const fs::path count = rack.path() / "run" / "store.count";
  const IvrxObjectEZPtr mux = objectNamed(u"Mux1");
  const tRecordingSink sink;
  // The store has to be opened anew for its names to be looked at again.
  nQVSTOVAI100::closeStore();
  std::error_code error;
  // Both names now lead to the same file, and neither is the original one.
  fs::create_hard_link(rack.storePath(), other, error);
  if (error) GTEST_SKIP() << "no hard link can be made here: " << error.message();
  EXPECT_EQ(open(), kStatusUnsafePlatformDirectory);
  // Taking the second name away is enough; the store needs no other repair.
  fs::remove(other);
  EXPECT_EQ(open(), kStatusSuccess);

  nQVSTOVAI100::closeStore();
  fs::remove(count);
  // Here the count is the second name of a foreign file, so updating it would change that file.
  fs::create_hard_link(precious, count);
  EXPECT_EQ(mux->setU32(kPropertyModuleID, 1), kStatusUnsafePlatformDirectory);
  EXPECT_EQ(readFile(precious), "the victim's");
  nQVSTOVAI100::closeStore();
  fs::remove(count);
  EXPECT_EQ(mux->setU32(kPropertyModuleID, 1), kVRXOk);
  EXPECT_THAT(sink.lines, ElementsAre(testing::AllOf(HasSubstr("store.json: "), HasSubstr("a second name")),
                                      testing::AllOf(HasSubstr("store.count: "), HasSubstr("a second name"))));
}

CHILD_ROLE(readsOutOfDescriptors) {
  // Exit code 2 is kept for this case, so that the parent can tell it from a wrong result.
  if (!takeEveryDescriptor()) return 2;
  tStatus2 exhausted;
  { const tScopedStorageSession session({}, exhausted); }
  // Has to come before the second session, which needs descriptors to read the store.
  giveBackSomeDescriptors();
  tStatus2 status;
  const tScopedStorageSession session({}, status);
  std::printf("%d %d\n", exhausted.getCode(), status.getCode());
  return 0;
}

TEST_F(StoreFile, AProcessOutOfDescriptorsIsToldSoAndReadsOnceItHasThem) {
  if (const char* const reason = whyDescriptorsCannotRunOut()) GTEST_SKIP() << reason;
  tChildProcess child("readsOutOfDescriptors");
  // The line holds both codes: too many open files for the first session, then 0 for the second.
  const std::string codes = child.readLine();
  ASSERT_NE(child.wait(), 2) << "the child could not be left without descriptors";
  EXPECT_EQ(codes, std::to_string(kStatusTooManyOpenFiles) + " 0");
}

// Drafts go by names of their own beside the store; a killed writer may leave its draft, and the next writer takes it
// away. So the store's folder never holds more than one draft of a dead writer and one of a live one.
TEST_F(StoreFile, AKilledWriterLeavesAWholeStoreNoLockAndNoDraftForLong) {
  const auto countDrafts = [&] {
    u32 drafts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rack.path())) {
      // The dot at the end matters: it leaves out store.json itself.
      drafts += entry.path().filename().string().find("store.json.") != std::string::npos;
    }
    return drafts;
  };
  u32 left = 0;
  for (int round = 0; round < 40; ++round) {
    tChildProcess writer("countsUp");
    // Waits for the first save, so that the kill falls into the saving and not into the start of
    // the process.
    ASSERT_EQ(writer.readLine(), "saving");
    // The delays run from 0 to 9.8 ms in steps of 0.7 ms. In 40 rounds each of the 15 occurs at
    // least twice, so the kills fall on different moments of a save.
    std::this_thread::sleep_for((round % 15) * 700us);
    writer.kill();
    const u32 drafts = countDrafts();
    // A draft from the round before must be gone, since this round's writer has saved at least
    // once.
    EXPECT_LE(drafts, 1u);
    left += drafts;

    const u32 slot = readNumber(u"Carrier1/Card1", kAttributeSlot);
    nQVSTOVAI100::closeStore();
    EXPECT_EQ(readNumber(u"Carrier1/Card1", kAttributeSlot), slot) << "what this process knew was the newest";
    // The slots start at 1 and 2 and rise together in each save, so any other distance would mean
    // a torn store.
    EXPECT_EQ(readNumber(u"Carrier1/Card2", kAttributeSlot), slot + 1);
  }
  // One writer that ends normally clears away what the last killed one may have left.
  EXPECT_EQ(tChildProcess("countsUp", {"1"}).wait(), 0);
  EXPECT_EQ(countDrafts(), 0u);
  // Only recorded, as it depends on timing whether a kill leaves a draft.
  RecordProperty("draftsLeftByKilledWriters", static_cast<int>(left));
}

// Any member of the group may cut the count of saves short at any moment: no process dies of it, no save is lost, and
// each process still sees every change.
TEST_F(StoreFile, ACountCutShortHarmsNobody) {
  constexpr u32 kSaves = 50;
  const std::filesystem::path count = rack.path() / "run" / "store.count";
  const u32 before = readNumber(u"Carrier1/Card1", kAttributeSlot);
  ASSERT_TRUE(std::filesystem::exists(count));

  std::atomic<bool> isWriting = true;
  std::thread cutter([&] {
    // Cuts the file to 0, 1, 2 and 3 bytes in turn, over and over, while the others work.
    for (std::uintmax_t length = 0; isWriting; length = (length + 1) % 4) {
      // A cut that the system refuses does no harm to the test, so the error is ignored.
      std::error_code refused;
      std::filesystem::resize_file(count, length, refused);
      std::this_thread::sleep_for(200us);
    }
  });
  std::thread reader([&] {
    for (u32 slot = before; isWriting;) {
      const u32 seen = readNumber(u"Carrier1/Card1", kAttributeSlot);
      // The writer only counts up, so a smaller number would mean that an older store was read
      // after a newer one.
      EXPECT_GE(seen, slot);
      slot = seen;
    }
  });
  EXPECT_EQ(tChildProcess("countsUp", {std::to_string(kSaves)}).wait(), 0);
  // Ends both loops. It is set after the child has finished, so the cuts go on during all of its
  // saves.
  isWriting = false;
  cutter.join();
  reader.join();

  // A count cut back to what this process saw last hides a save for the second in which nothing is read anew.
  u32 slot = 0;
  // Tries for about 2 seconds, longer than that second, and stops at the first right value.
  for (int tries = 0; tries < 40 && (slot = readNumber(u"Carrier1/Card1", kAttributeSlot)) != before + kSaves;
       ++tries) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(slot, before + kSaves);
  // Card2 is one ahead of Card1 from the start and rises with it: 1 and 2 become 51 and 52.
  EXPECT_EQ(readNumber(u"Carrier1/Card2", kAttributeSlot), before + 1 + kSaves);
}

// Whoever removes or replaces the writers' lock while a writer holds it lets the next writer in: the first then saves
// nothing, and its next save takes the lock anew. A count removed meanwhile is taken anew for the save. Windows refuses
// each move while the file is held.
TEST_F(StoreFile, AWriterWhoseLockIsRemovedOrReplacedSavesNothing) {
  namespace fs = std::filesystem;
  const fs::path run = rack.path() / "run";
  const fs::path aside = rack.path() / "aside";
  // Each move reports through error, because failing is the expected outcome on some systems. The
  // last flag tells whether the writer loses its lock by the move.
  const struct {
    const char* name;
    std::function<void(std::error_code&)> move;
    bool movesTheWritersLock;
  } kMoves[] = {
      {"store.writer removed", [&](std::error_code& error) { fs::remove(run / "store.writer", error); }, true},
      {"another file moved over store.writer",
       [&](std::error_code& error) { rack.write("aside", ""), fs::rename(aside, run / "store.writer", error); }, true},
      {"run/ renamed", [&](std::error_code& error) { fs::rename(run, aside, error); }, true},
      {"store.count removed", [&](std::error_code& error) { fs::remove(run / "store.count", error); }, false},
  };
  for (const auto& each : kMoves) {
    SCOPED_TRACE(each.name);
    const u32 slot = readNumber(u"Carrier1/Card1", kAttributeSlot);
    // Kept apart from the fixture's status, since the save may fail here.
    tStatus2 saving;
    {
      // The block gives up the writer, and with it the lock, before the set further down needs
      // one.
      const tScopedStorageSession session({}, saving);
      tStorageSessionWriterWithLock writer(session.get(), saving);
      const tYZGUID card = writer.getObjectGUIDFromName(u"Carrier1/Card1", kStorageClassCard, saving);
      // Waits in the writer until the save. The value 100 cannot be mistaken for one that the
      // child counts up to.
      writer.setAttributeU32(card, kAttributeSlot, 100, saving);
      ASSERT_EQ(saving.getCode(), 0);
      std::error_code error;
      each.move(error);
      if (refusesToMoveHeldFiles()) {
        EXPECT_TRUE(error) << "the move succeeded";
      } else {
        ASSERT_FALSE(error) << error.message();
        if (each.movesTheWritersLock) {
          // With the lock file gone or replaced, a second writer gets in and saves, although the
          // first one is still there.
          EXPECT_EQ(tChildProcess("countsUp", {"1"}).wait(), 0);
        }
      }
      writer.save(saving);
    }
    const bool isRefused = each.movesTheWritersLock && !refusesToMoveHeldFiles();
    EXPECT_EQ(saving.getCode(), isRefused ? kStatusStoreNotSaved : 0);
    // After a refused save the slot is the child's, slot + 1; otherwise it is the 100 of this
    // writer.
    EXPECT_EQ(readNumber(u"Carrier1/Card1", kAttributeSlot), isRefused ? slot + 1 : 100);
    // Also puts the slot back to 1 for the next row.
    EXPECT_EQ(objectNamed(u"Carrier1/Card1")->setU32(kAttributeSlot, 1), kVRXOk) << "the next save works";
    // A leftover from this row could stand in the way of the next rename.
    fs::remove_all(aside);
  }
}

// A save writes the file only where its text would change: a value set again as it was is no change, a text in other
// case is one.
TEST_F(StoreFile, ASaveThatStoresTheSameTextWritesNothing) {
  const tScopedStorageSession session({}, status);
  const auto setTopology = [&](const tName& topology) {
    tStorageSessionWriterWithLock writer(session.get(), status);
    const tYZGUID card = writer.getObjectGUIDFromName(u"Carrier1/Card1", kStorageClassCard, status);
    writer.setAttributeString(card, kAttributeTopologyName, topology, status);
    // Sets the slot to the value just read, which must not count as a change either.
    writer.setAttributeU32(card, kAttributeSlot, writer.getAttributeU32(card, kAttributeSlot, status), status);
    writer.save(status);
    return std::filesystem::last_write_time(rack.storePath());
  };
  const auto written = setTopology(u"Matrix");
  // Gives a needless write a later time, so that it would be seen in the comparison below.
  std::this_thread::sleep_for(10ms);
  EXPECT_EQ(setTopology(u"Matrix"), written);
  setTopology(u"MATRIX");
  // Differs from the stored text in case alone, and still has to be written.
  EXPECT_THAT(readFile(rack.storePath()), HasSubstr("MATRIX"));
}

TEST_F(StoreFile, IsSeenAsHardware) {
  const tHOLConfigurationPtr hardware(tHOLConfiguration::initialize2(nullptr, status));
  ASSERT_TRUE(hardware);
  const tSwitchConfiguration& switches = hardware->getSwitchConfiguration();
  EXPECT_THAT(switches.getAllTopologies(tRack::guidOf(u"Mux1").getPlain(), status),
              ElementsAre(u"1-Wire 16x1 Mux", u"1-Wire Dual 8x1 Mux"));
  EXPECT_THAT(switches.getAllTopologies(tRack::guidOf(u"Carrier1Dev1").getPlain(), status),
              ElementsAre(u"7316(2)/1-Wire 4x86 Matrix"));

  const tKESKConfiguration& kesk = hardware->getKESKConfiguration();
  // The path goes from the module to its chassis, from there to the chassis's communicator, and
  // then to the capability that holds the number.
  const tYZGUID chassis = kesk.getChassisConfigurationGUIDFromModule(tRack::guidOf(u"Chassis1Mod1").getPlain(), status);
  const IvrxObjectEZPtr communicator =
      hardware->getObject(kesk.getChassisParameters(chassis, status).communicator, status);
  IvrxObjectEZPtr capability;
  ASSERT_TRUE(tHOLConfiguration::getCapabilityByCLSID(communicator, kKESKChassisCapabilitiesClass, capability, status));
  u32 number = 0;
  capability->getU32(0x58C00014, &number);
  EXPECT_EQ(number, 1u);

  tStatus2 remote;
  // A store on another host gives no configuration, and the status tells why.
  EXPECT_FALSE(nQVSTOVAI100::getHOLConfigInstance(u"elsewhere", remote));
  EXPECT_THAT(remote, HasCode(kStatusRemoteHost));
}

TEST(StoreUtilities, ConvertBetweenGUIDsAndText) {
  const nOS::tModule library(nOS::loadModule(nQVTQXS100::fromUTF8(RELVOU_BUILD_DIR "/bin/vrxutils.dll")));
  ASSERT_TRUE(library);
  char16_t* text = nullptr;
  // Looks the functions up by name in the built library, as a program that loads it at run time
  // would.
  ASSERT_EQ(nOS::findFunction<tVRXGuidToString>(library.get(), "vrxGuidToString")(&kPXISwitchClass, &text), kVRXOk);
  EXPECT_EQ(tName(text), u"fc9f7110-5ba6-38ec-15c9-a449b0052f67");

  tYZGUID guid;
  auto* const fromString = nOS::findFunction<tVRXGuidFromString>(library.get(), "vrxGuidFromString");
  EXPECT_EQ(fromString(text, &guid), kVRXOk);
  EXPECT_EQ(guid, kPXISwitchClass);
  // Without its first digit the text is no GUID any more.
  EXPECT_EQ(fromString(text + 1, &guid), kStatusMalformedGUID);
  // The text came from the library and goes back through the library's own function, while library
  // still keeps it loaded.
  nOS::findFunction<tVRXFree>(library.get(), "vrxFree")(text);
}

}  // namespace
