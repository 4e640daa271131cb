// Sessions and commits of several real processes.

#include <iostream>
#include <list>
#include <random>
#include <thread>

#include "platform/sync/iSync.h"
#include "qvbrannet/loadedLibrary.h"
#include "support/tChildProcess.h"

namespace {

using testing::AnyOf;

void say(const std::string& line) { std::cout << line + '\n' << std::flush; }

// False once the parent has closed the pipe.
bool awaitLine() {
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line));
}

// Once told to, opens Carrier1 for writing and says how that went. Told again, takes the table's mutex.
CHILD_ROLE(openForWriting) {
  const tLoadedLibrary library;
  say("ready");
  awaitLine();
  const tSession session("Carrier1");
  say(std::to_string(session.opened.first) + ' ' + std::to_string(session.opened.second));
  if (!awaitLine()) return 0;

  nQVTRAK100::tStatus2 status;
  const tSyncHandle mutex(syncOpen({.name = "qvBrannetConfigSessionInformationMutex"}, status));
  const tSyncLock held(mutex.get(), status);
  say("locked");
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

struct tOpener : tChildProcess {
  tOpener() : tChildProcess("openForWriting") { readLine(); }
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
