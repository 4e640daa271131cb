// Sessions and commits of several real processes.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
#include <random>
#include <thread>

#include "platform/os/processes.h"
#include "platform/sync/iSync.h"
#include "qvbrannet/config/tBrannetConfigSessionManager.h"
#include "qvbrannet/loadedLibrary.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "relvo/immediateAPI/immediateC.h"
#include "support/tChildProcess.h"

namespace {

namespace fs = std::filesystem;
using nQVBRANNET100::tSessionRecord;
using nQVBRANNET100::tSessionTable;
using testing::AnyOf;

void say(const std::string& line) { std::cout << line + '\n' << std::flush; }

// False once the parent has closed the pipe.
bool awaitLine() {
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line));
}

// Once told to, opens Carrier1 for writing, or in the mode of its argument, and says how that went. Told again, takes
// the table's mutex.
CHILD_ROLE(openForWriting) {
  const tLoadedLibrary library;
  say("ready");
  awaitLine();
  const tSession session("Carrier1", arguments.empty() ? 1 : std::stoul(arguments[0]));
  say(std::to_string(session.opened.first) + ' ' + std::to_string(session.opened.second));
  if (!awaitLine()) return 0;

  nQVTRAK100::tStatus2 status;
  const tSyncHandle mutex(syncOpen({.name = "qvBrannetConfigSessionInformationMutex"}, status));
  const tSyncLock held(mutex.get(), status);
  say("locked");
  return awaitLine();
}

// Says its process id. Told to, loads the library and says so.
CHILD_ROLE(sayIdThenLoad) {
  say(std::to_string(nOS::getProcessId()));
  awaitLine();
  const tLoadedLibrary library;
  say("loaded");
  return awaitLine();
}

// Exits with the library loaded, a session open and an edit pending.
CHILD_ROLE(abandonSession) {
  tLoadedLibrary::module = nOS::loadModule(nQVTQXS100::fromUTF8(RELVOU_LIBRARY_PATH));
  tBrannetSession session = 0;
  u32 reason = 0;
  API(Open)("Carrier1", "", 1, &session, &reason);
  return API(RemoveDevice)(session, 1) == 0 ? 0 : 1;
}

// Makes the cards of slots 1 and 2 into one device or into two, whichever they are not.
i32 regroup(const tSession& session, const std::string& prefix) {
  const tWords indexes = session.array(0, kCarrierIndex, 10100);
  for (const u32 index : indexes) API(RemoveDevice)(session, index);
  if (indexes.size() == 1) {
    session.insert({1}, (prefix + "Left").c_str());
    session.insert({2}, (prefix + "Right").c_str());
  } else {
    if (indexes.empty()) session.insertCards({1, 2});
    session.insert({1, 2}, (prefix + "Dev1").c_str());
  }
  return API(Commit)(session);
}

// Its arguments are the carrier and the number of commits.
CHILD_ROLE(regroupRepeatedly) {
  const tLoadedLibrary library;
  const tSession session(arguments[0].c_str());
  say(session.devices());
  awaitLine();
  for (int left = std::stoi(arguments[1]); left > 0; --left) {
    if (regroup(session, arguments[0]) != 0) return 1;
    say("committed");
  }
  return 0;
}

// Regroups Carrier1 each time it is told to, and says when that is committed.
CHILD_ROLE(regroupWhenTold) {
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  say(session.devices());
  while (awaitLine()) {
    if (regroup(session, "Carrier1") != 0) return 1;
    say("committed");
  }
  return 0;
}

fs::path rackFolder() { return nOS::getEnvironmentVariable(nOS::kPlatformDirectoryVariable).value(); }

// Asks Carrier1Dev1 for its number of cards and switches it, as this account or as another of the rack's group. Says
// the two outcomes and the number.
CHILD_ROLE(useACarriersDevice) {
  if (arguments[0] == "another account" && !becomeAnotherAccount(rackFolder().string()))
    return say("no other account"), 0;
  const tLoadedLibrary library;
  u32 cards = 0;
  const i32 asked = nOS::findFunction<decltype(getU32SwitchAttribute)>(tLoadedLibrary::module, "getU32SwitchAttribute")(
      "Carrier1Dev1", 10001, &cards);
  nQVTRAK100::tStatus2 status;
  nOS::findFunction<decltype(nRELVO100::connectSingle)>(tLoadedLibrary::module, "connectSingle")(u"/Carrier1Dev1/c0",
                                                                                                 u"bus0", 0, status);
  say(std::to_string(asked) + ' ' + std::to_string(cards) + ' ' + std::to_string(status.getCode()));
  return 0;
}

// The session table's file, as any process that may write the platform directory can change it: through the file, with
// neither the mutex nor the library.
fs::path tableFile() {
  return fs::path(nOS::getEnvironmentVariable(nOS::kPlatformDirectoryVariable).value()) / "run" /
         "qvBrannetConfigSessionManagerSharedMemory.memory";
}

constexpr u64 kForgedAddress = 0x4141414141414140;

// Each forges records beside the first record in use, which is the victim's.
using tForgery = void (*)(tSessionTable& table, tSessionRecord& victim);
const std::map<std::string, tForgery> kForgeries{
    {"object", [](tSessionTable&, tSessionRecord& victim) { victim.object = kForgedAddress; }},
    {"twin in a lower slot",
     [](tSessionTable& table, tSessionRecord& victim) {
       table.records[1] = victim;
       table.records[0] = victim;
       table.records[0].object = kForgedAddress;
     }},
    {"writer of pid 1",
     [](tSessionTable& table, tSessionRecord& victim) {
       table.records[9] = {0x1000, victim.device, 1, 1, 0x1000};
     }},
    {"writer of a live process",  // which has a session of its own, and the library loaded
     [](tSessionTable& table, tSessionRecord& victim) {
       table.records[9] = {victim.handle, victim.device, 1, victim.owner, victim.object};
       table.records[10] = {0x2000, victim.device, 1, victim.owner, 0x2000};
     }},
};

// Its arguments are a forgery, or "cut" to cut the file short, and whether to play another account. Says what it did.
CHILD_ROLE(forge) {
  if (arguments[1] == "another account" && !becomeAnotherAccount(tableFile().parent_path().parent_path().string()))
    return say("no other account"), 0;
  if (arguments[0] == "cut") {
    std::error_code error;
    fs::resize_file(tableFile(), 0, error);
    return say(error ? "refused" : "cut"), 0;
  }
  tSessionTable table;
  std::fstream file(tableFile(), std::ios::binary | std::ios::in | std::ios::out);
  file.read(reinterpret_cast<char*>(&table), sizeof table);
  const auto victim = std::find_if(table.records.begin(), table.records.end(),
                                   [](const tSessionRecord& record) { return record.handle != 0; });
  if (!file || victim == table.records.end()) return say("no victim"), 1;
  kForgeries.at(arguments[0])(table, *victim);
  file.seekp(0);
  file.write(reinterpret_cast<const char*>(&table), sizeof table);
  return say(file ? "forged" : "refused"), 0;
}

// A temporary folder is its owner's alone. The library gives its group the rest: run/ and the table's file.
void letTheGroupIntoTheRack(const tRack& rack) {
  fs::permissions(rack.path(), fs::perms::group_exec, fs::perm_options::add);
}

i32 readAnAttribute(tBrannetSession session) {
  u32 value = 0;
  return API(GetAttributeU32)(session, 2, 1, 30000, &value);
}

const std::string kAccounts[] = {"this account", "another account"};

struct tOpener : tChildProcess {
  explicit tOpener(const std::string& mode = "1") : tChildProcess("openForWriting", {mode}) { readLine(); }
  std::string proceed() {
    writeLine("");
    return readLine();
  }
};

struct Processes : testing::Test {
  tRack rack;
  tLoadedLibrary library;
};

TEST_F(Processes, AKilledOwnerMakesWayEvenWhileItHoldsTheMutex) {
  for (const bool holdsMutex : {false, true}) {
    tOpener owner;
    ASSERT_EQ(owner.proceed(), "0 11");
    EXPECT_EQ(tSession("Carrier1").opened, tOutcome(-225408, 21));
    EXPECT_EQ(tSession("Carrier1", 0).opened, tOutcome(0, 11));

    tOpener next;
    if (holdsMutex) {
      ASSERT_EQ(owner.proceed(), "locked");
    }
    owner.kill();
    EXPECT_EQ(next.proceed(), "0 11");
    EXPECT_EQ(next.wait(), 0);
  }
}

TEST_F(Processes, OfEightRacersExactlyOneWins) {
  for (int round = 0; round < 3; ++round) {  // Each ends with all of them killed.
    std::list<tOpener> racers(8);
    for (tOpener& racer : racers) racer.writeLine("");
    std::map<std::string, int> outcomes;
    for (tOpener& racer : racers) ++outcomes[racer.readLine()];
    EXPECT_EQ(outcomes, (std::map<std::string, int>{{"0 11", 1}, {"-225408 21", 7}}));
  }
}

TEST_F(Processes, The65thSessionIsRefused) {
  tOpener other;
  ASSERT_EQ(other.proceed(), "0 11");
  std::list<tSession> sessions;
  for (int count = 1; count < 64; ++count) ASSERT_EQ(sessions.emplace_back("Carrier1", 0).opened.first, 0);
  EXPECT_EQ(tSession("Carrier1", 0).opened, tOutcome(-225432, 501));
  sessions.pop_front();
  EXPECT_EQ(tSession("Carrier1", 0).opened, tOutcome(0, 11));
}

// Each forgery is what crashed the victim, or kept its carrier from every writer, before the table was taken for input.
TEST_F(Processes, ForgedRecordsNeitherReachTheOwnerNorKeepWritersOut) {
  for (const std::string& account : kAccounts) {
    for (const auto& [forgery, victimMode] : {std::pair<std::string, u32>{"object", 1},
                                              {"twin in a lower slot", 1},
                                              {"writer of pid 1", 0},
                                              {"writer of a live process", 0}}) {
      SCOPED_TRACE(forgery + ", from " + account);
      tSession victim("Carrier1", victimMode);
      ASSERT_EQ(victim.opened.first, 0);
      letTheGroupIntoTheRack(rack);
      const std::string forged = tChildProcess("forge", {forgery, account}).readLine();
      if (forged == "no other account") break;
      ASSERT_EQ(forged, "forged");

      EXPECT_EQ(readAnAttribute(victim), 0);
      EXPECT_EQ(API(Close)(victim), 0);
      victim.handle = 0;
      EXPECT_EQ(tOpener().proceed(), "0 11");
      EXPECT_EQ(readAnAttribute(kForgedAddress), -225406);
    }
  }
}

// Where the system can be asked to give a dead owner's id to the next process. Windows and Wine give ids out again in
// their own time, which a test cannot wait for.
TEST_F(Processes, ADeadOwnersIdInANewProcessKeepsNoWriterOut) {
  const tSession reader("Carrier1", 0);  // keeps the table, which would otherwise end with its last user
  tOpener owner;
  ASSERT_EQ(owner.proceed(), "0 11");
  tSessionTable table;
  std::ifstream(tableFile(), std::ios::binary).read(reinterpret_cast<char*>(&table), sizeof table);
  const u32 ownerId = table.records[1].owner;
  owner.kill();

  std::unique_ptr<tChildProcess> heir;
  for (int attempt = 0; attempt < 16 && !heir && preferIdForNextProcess(ownerId); ++attempt) {
    auto candidate = std::make_unique<tChildProcess>("sayIdThenLoad");
    if (candidate->readLine() == std::to_string(ownerId)) heir = std::move(candidate);
  }
  if (!heir) GTEST_SKIP() << "no new process could be given the id " << ownerId;
  heir->writeLine("");
  ASSERT_EQ(heir->readLine(), "loaded");
  EXPECT_EQ(tSession("Carrier1").opened, tOutcome(0, 11));
}

// Where the system refuses to cut a file that other processes hold open, the cut fails instead.
TEST_F(Processes, ACutTableFileIsAFailureAndNoSignal) {
  for (const std::string& account : kAccounts) {
    SCOPED_TRACE(account);
    const tSession victim("Carrier1");
    letTheGroupIntoTheRack(rack);
    const std::string cut = tChildProcess("forge", {"cut", account}).readLine();
    if (cut == "no other account") break;
    ASSERT_THAT(cut, AnyOf("cut", "refused"));
    EXPECT_EQ(readAnAttribute(victim), cut == "cut" ? -50107 : 0);

    // A process that opens the table makes its file whole again, with the records cut away.
    EXPECT_EQ(tOpener("0").proceed(), "0 11");
    EXPECT_EQ(readAnAttribute(victim), 0);
  }
}

TEST_F(Processes, AKillDuringCommitsLeavesAWholeConfiguration) {
  std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
  for (int round = 0; round < 25; ++round) {
    tChildProcess writer("regroupRepeatedly", {"Carrier1", "1000000"});
    ASSERT_THAT(writer.readLine(), AnyOf("Carrier1Dev1 1 2", "Carrier1Left 1, Carrier1Right 2"));

    // One commit gives the measure, so that the kill can come at any point of a later one.
    const auto start = std::chrono::steady_clock::now();
    writer.writeLine("");
    ASSERT_EQ(writer.readLine(), "committed");
    std::this_thread::sleep_for((std::chrono::steady_clock::now() - start) * (random() % 200) / 100);
  }
}

// Every answer of a session comes from the store as it was when the session opened, whatever others commit meanwhile.
TEST_F(Processes, AReaderAnswersFromOneConfigurationAcrossCommits) {
  tChildProcess writer("regroupWhenTold");
  std::string stored = writer.readLine();
  ASSERT_THAT(stored, AnyOf("Carrier1Dev1 1 2", "Carrier1Left 1, Carrier1Right 2"));
  for (int round = 0; round < 4; ++round) {
    const tSession reader("Carrier1", 0);
    const std::string seen = reader.devices();
    EXPECT_EQ(seen, stored);
    writer.writeLine("");
    ASSERT_EQ(writer.readLine(), "committed");
    EXPECT_EQ(reader.devices(), seen);
    EXPECT_EQ(reader.text(0, kCarrierIndex, 10202), "Carrier1");
    stored = tSession("Carrier1", 0).devices();
    EXPECT_NE(stored, seen) << "a session that opens after the commit sees it";
  }
  EXPECT_EQ(writer.wait(), 0);
}

// docs/files.md lets an account use the instruments without configuring them; here it is one of the group that may
// read the rack, run/ included, but write nothing there. A carrier's start that finds the store as the carrier is
// writes nothing.
TEST_F(Processes, AnAccountThatMayOnlyReadTheRackUsesACarriersDevice) {
  ASSERT_EQ(tChildProcess("useACarriersDevice", {"this account"}).readLine(), "0 2 0");
  const std::string text = readFile(rack.storePath());
  const auto written = fs::last_write_time(rack.storePath());
  const auto changed = fs::last_write_time(rack.path());

  ASSERT_EQ(tChildProcess("useACarriersDevice", {"this account"}).readLine(), "0 2 0");
  EXPECT_EQ(fs::last_write_time(rack.storePath()), written) << "nothing changed, so nothing is saved";
  fs::permissions(rack.path(), fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
  for (const auto& entry : fs::recursive_directory_iterator(rack.path())) {
    fs::permissions(entry.path(), fs::perms::group_write, fs::perm_options::remove);
  }
  const std::string outcome = tChildProcess("useACarriersDevice", {"another account"}).readLine();
  if (outcome == "no other account") GTEST_SKIP() << "only root can play an account that may only read the rack";
  EXPECT_EQ(outcome, "0 2 0");
  EXPECT_EQ(readFile(rack.storePath()), text);
  EXPECT_EQ(fs::last_write_time(rack.storePath()), written);
  EXPECT_EQ(fs::last_write_time(rack.path()), changed) << "no draft was made, and no file replaced";
}

TEST_F(Processes, CommitsOnTwoCarriersBothSurvive) {
  rack.addObjects(R"({"name": "Carrier2", "class": "PXI-7304", "simulated": true})");
  tChildProcess first("regroupRepeatedly", {"Carrier1", "15"});
  tChildProcess second("regroupRepeatedly", {"Carrier2", "15"});
  for (tChildProcess* writer : {&first, &second}) writer->readLine();
  for (tChildProcess* writer : {&first, &second}) writer->writeLine("");
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
  EXPECT_EQ(tSession("Carrier1").devices(), "Carrier1Left 1, Carrier1Right 2");
  EXPECT_EQ(tSession("Carrier2").devices(), "Carrier2Dev1 1 2");
}

TEST_F(Processes, UncommittedWorkLeavesNoTrace) {
  std::string before;
  {
    const tSession session("Carrier1");
    before = readFile(rack.storePath());
    API(RemoveDevice)(session, 1);
    session.insertCards({3});
    EXPECT_EQ(session.insert({1, 2, 3}, "Abandoned"), tOutcome(0, 1));
    EXPECT_EQ(tOpener().proceed(), "-225408 21");
  }
  EXPECT_EQ(tChildProcess("abandonSession").wait(), 0);
  EXPECT_EQ(readFile(rack.storePath()), before);
  EXPECT_EQ(tChildProcess("regroupRepeatedly", {"Carrier1", "0"}).readLine(), "Carrier1Dev1 1 2");
}

}  // namespace
