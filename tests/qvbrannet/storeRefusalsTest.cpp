// Commits of real processes that the carrier or the store refuses, a store restored under a session, a store's text
// that is not JSON, and the codes of a full disk and of a process out of handles.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "platform/os/files.h"
#include "platform/sync/tMemBlockReferenceBase.h"
#include "qvbrannet/loadedLibrary.h"
#include "support/machine.h"
#include "support/tChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void say(const std::string& line) { std::cout << line + '\n' << std::flush; }

bool awaitLine() {
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line));
}

fs::path rackFolder() { return nOS::getEnvironmentVariable(nOS::kPlatformDirectoryVariable).value(); }

// Each as "slot product serial", of the rig, a carrier that plays real hardware.
void fit(const std::vector<std::string>& cards) {
  std::string lines;
  for (const std::string& card : cards) lines += "Rig " + card + '\n';
  std::ofstream(rackFolder() / "fitted-cards.txt", std::ios::binary) << lines;
}

const std::vector<std::string> kBothCards = {"1 29811 101", "2 29811 102"};
const std::vector<std::string> kFirstCard = {"1 29811 101"};

// Gives the rig's second card to a device of another name, which the carrier refuses once the card is pulled.
void renameTheSecondDevice(const tSession& session) {
  API(RemoveDevice)(session, 2);
  session.insert({2}, "Renamed");
}

// Opens the rig with both cards fitted and renames its second device; once told, commits that again and again with
// the card pulled, and says the first outcome. It stops only when it is killed.
CHILD_ROLE(commitRefusedChangesRepeatedly) {
  endAfter(60);
  const tLoadedLibrary library;
  const tSession session("Rig");
  renameTheSecondDevice(session);
  say(session.devices());
  awaitLine();
  say(std::to_string(API(Commit)(session)));
  for (;;) API(Commit)(session);
}

// Opens the rig with both cards fitted, renames its second device, and commits it as the parent's lines say, each
// time after the parent fitted the cards: with every rename after the first refused with ENOSPC, as a full disk
// refuses the undo of a save, where the second card is pulled; with every rename refused; and with none. Says the
// outcome and the devices that the carrier then has.
CHILD_ROLE(commitWhereRenamesFail) {
  const tLoadedLibrary library;
  const tSession session("Rig");
  renameTheSecondDevice(session);
  say("ready");
  for (std::string refused; std::getline(std::cin, refused);) {
    nOS::setEnvironmentVariable("RELVOU_TEST_REFUSED_RENAME", refused == "none" ? nullptr : refused.c_str());
    const i32 committed = API(Commit)(session);
    nOS::setEnvironmentVariable("RELVOU_TEST_REFUSED_RENAME", nullptr);
    std::string onCarrier = session.devicesOnCarrier();
    std::replace(onCarrier.begin(), onCarrier.end(), '\n', ' ');
    say(std::to_string(committed) + ": " + onCarrier);
  }
  return 0;
}

struct StoreRefusals : testing::Test {
  StoreRefusals() {
    rack.addObjects(R"({"name": "Rig", "class": "PXI-7304"})");
    fit(kBothCards);
  }

  std::string store() const { return readFile(rack.storePath()); }

  tRack rack;
  tLoadedLibrary library;
};

// No process ever sees the change that the carrier refuses, however often it is committed, and whenever the writer is
// killed: the carrier judges it before it is saved.
TEST_F(StoreRefusals, AChangeThatTheCarrierRefusesNeverReachesTheStore) {
  std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    fit(kBothCards);
    tChildProcess writer("commitRefusedChangesRepeatedly");
    ASSERT_EQ(writer.readLine(), "RigDev1 1, Renamed 2");
    const std::string before = store();
    fit(kFirstCard);
    writer.writeLine("");
    ASSERT_EQ(writer.readLine(), "-225419");
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50 + random() % 250);
    int looks = 0;
    for (; std::chrono::steady_clock::now() < until; ++looks) ASSERT_TRUE(store() == before) << "look " << looks;
    writer.kill();
    EXPECT_TRUE(store() == before);
  }
  fit(kBothCards);
  const tSession session("Rig");
  EXPECT_EQ(session.devices(), "RigDev1 1, RigDev2 2");
  renameTheSecondDevice(session);
  EXPECT_EQ(API(Commit)(session), 0);
  EXPECT_EQ(tSession("Rig", 0).devices(), "RigDev1 1, Renamed 2");
}

// A save that fails leaves the store as it was, and the carrier as the store is: a refused change is never saved, so
// it needs no second save that could fail in turn; an accepted one whose save fails is taken back from the carrier.
TEST_F(StoreRefusals, ARefusedOrUnsavedCommitLeavesStoreAndCarrierAsTheyWere) {
  if (!tLockRefusals::kIsThere) GTEST_SKIP() << "no stand-in for a disk that refuses renames";
  const tLockRefusals refusals;
  tChildProcess writer("commitWhereRenamesFail");
  ASSERT_EQ(writer.readLine(), "ready");
  const std::string before = store();
  const struct {
    const std::vector<std::string>& fitted;
    const char* refused;
    const char* expected;
  } kCases[] = {
      // The second card is pulled, and the save of an undo would fail; the carrier cannot take back a device without
      // it.
      {kFirstCard, "28 1", "-225419: RigDev1"},
      {kBothCards, "28", "-88502: RigDev1 RigDev2"},  // the carrier takes it, but the store refuses it
  };
  for (const auto& [fitted, refused, expected] : kCases) {
    SCOPED_TRACE(refused);
    fit(fitted);
    writer.writeLine(refused);
    EXPECT_EQ(writer.readLine(), expected);
    EXPECT_TRUE(store() == before);
  }
  writer.writeLine("none");
  EXPECT_EQ(writer.readLine(), "0: RigDev1 Renamed");
  EXPECT_EQ(writer.wait(), 0);
  EXPECT_EQ(tSession("Rig", 0).devices(), "RigDev1 1, Renamed 2");
}

// Holds Carrier1 and makes its cards one device named Pair. Once told that an older store has been put back, commits,
// resets, and says both outcomes with the devices that the session shows; then commits as it is and regroups, and
// says both outcomes.
CHILD_ROLE(commitAfterARestore) {
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  API(RemoveDevice)(session, 1);
  session.insert({1, 2}, "Pair");
  say(session.devices());
  awaitLine();
  const i32 refused = API(Commit)(session);
  const i32 reset = API(Reset)(session);
  say(std::to_string(refused) + ' ' + std::to_string(reset) + ": " + session.devices());
  const i32 unchanged = API(Commit)(session);
  API(RemoveDevice)(session, 1);
  session.insert({1}, "Left");
  session.insert({2}, "Right");
  say(std::to_string(unchanged) + ' ' + std::to_string(API(Commit)(session)) + ": " + session.devices());
  return 0;
}

// A backup of the store from when the cards were a device named Pair, put back while a writer names its new device so:
// the writer's commit is refused, and its reset gives it the store as it is, from which it commits.
TEST_F(StoreRefusals, ASessionGetsOutOfAConflictWithTheStoreThroughAReset) {
  const fs::path backup = rack.path().parent_path() / "backup.json";
  {
    const tSession session("Carrier1");
    API(RemoveDevice)(session, 1);
    session.insert({1, 2}, "Pair");
    ASSERT_EQ(API(Commit)(session), 0);
    fs::copy_file(rack.storePath(), backup);
    API(RemoveDevice)(session, 1);
    session.insert({1, 2}, "Carrier1Dev1");
    ASSERT_EQ(API(Commit)(session), 0);
  }
  tChildProcess writer("commitAfterARestore");
  ASSERT_EQ(writer.readLine(), "Pair 1 2");
  rack.write("store.json", readFile(backup));
  writer.writeLine("");
  EXPECT_EQ(writer.readLine(), "-88505 0: Pair 1 2");
  EXPECT_EQ(writer.readLine(), "0 0: Left 1, Right 2");
  EXPECT_EQ(writer.wait(), 0);
  EXPECT_EQ(tSession("Carrier1", 0).devices(), "Left 1, Right 2");
}

// Opens a session of Carrier1 and commits nothing, and says the outcome, where a store that another process wrote holds
// a control character in a text.
CHILD_ROLE(openOnADamagedStore) {
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  say(std::to_string(session.opened.first) + ' ' + std::to_string(API(Commit)(session)));
  return 0;
}

TEST_F(StoreRefusals, AControlCharacterInATextOfTheStoreIsRefusedAndTheFileKept) {
  std::string damaged = store();
  const std::size_t name = damaged.find("\"Mux1\"");
  ASSERT_NE(name, std::string::npos);
  damaged.insert(name + 4, 1, '\0');  // "Mux<NUL>1"
  rack.write("store.json", damaged);
  EXPECT_EQ(tChildProcess("openOnADamagedStore").readLine(), "-88501 -225427");
  EXPECT_TRUE(store() == damaged);
}

// Where the system refuses every write of the session table, as on a full disk: says the code of the first session's
// open, and the failure that the platform gives for the table, with the system's words.
CHILD_ROLE(openOnAFullDisk) {
  const tLoadedLibrary library;
  nOS::setEnvironmentVariable("RELVOU_TEST_REFUSED_WRITES", "qvBrannetConfigSessionManagerSharedMemory.memory 28");
  const i32 opened = tSession("Carrier1").opened.first;
  nQVTRAK100::tStatus2 status;
  tMemBlockReferenceBase memory;
  memory.openSharedMemory("qvBrannetConfigSessionManagerSharedMemory", 64, tMemBlockReferenceBase::kCreateNew, status);
  const std::string text = status.toText();
  say(std::to_string(opened) + ' ' + std::to_string(status.getCode()) + ' ' +
      (text.find(std::generic_category().message(28)) != std::string::npos ? "with the system's words" : text));
  return 0;
}

TEST_F(StoreRefusals, AFullDiskAtTheSessionTableSaysWhatTheSystemRefused) {
  if (!tLockRefusals::kIsThere) GTEST_SKIP() << "no stand-in for a full disk";
  const tLockRefusals refusals;
  EXPECT_EQ(tChildProcess("openOnAFullDisk").readLine(), "-50103 -50103 with the system's words");
  EXPECT_EQ(tSession("Carrier1").opened, tOutcome(0, 11));
}

// A process that starts out of the descriptors or handles of its argument asks for a writer of Carrier1, and again
// after each handle or descriptor that it gives back, until it has one or has given back a hundred. Says the codes that
// it got on the way, each once, in the order in which they first came.
CHILD_ROLE(askForAWriterWithoutHandles) {
  const tLoadedLibrary library;
  if (!(arguments[0] == "handles" ? takeEveryHandle() : takeEveryDescriptor())) return say("no limit"), 0;
  std::vector<i32> codes;
  for (int round = 0; round < 100; ++round) {
    const i32 code = tSession("Carrier1").opened.first;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    if (code == 0 || !giveBackOne()) break;
  }
  std::string said;
  for (const i32 code : codes) said += (said.empty() ? "" : ", ") + std::to_string(code);
  say(said);
  return 0;
}

// Every want of handles or descriptors is -50353, a lock that the system refuses for it too, and never -50103.
TEST_F(StoreRefusals, ALockRefusedForWantOfHandlesSaysSo) {
  if (const char* const why = whyDescriptorsCannotRunOut()) GTEST_SKIP() << why;
  for (const std::string kind : {"descriptors", "handles"}) {
    SCOPED_TRACE(kind);
    const std::string said = tChildProcess("askForAWriterWithoutHandles", {kind}).readLine();
    if (said == "no limit") GTEST_SKIP() << "the system cannot limit this process's " << kind;
    EXPECT_EQ(said, "-50353, 0");
  }
}

}  // namespace
