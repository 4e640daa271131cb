// Sessions and commits of several real processes.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <list>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "platform/os/files.h"
#include "platform/os/processes.h"
#include "platform/os/tSharedFile.h"
#include "platform/sync/iSync.h"
#include "qvbrannet/config/tBrannetConfigSessionManager.h"
#include "qvbrannet/loadedLibrary.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "relvo/immediateAPI/immediateC.h"
#include "support/machine.h"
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

constexpr char kNoOtherAccount[] = "no other account: ";

// Asks Carrier1Dev1 for its number of cards and switches it, as this account or as another of the rack's group, with
// the library of the path that follows. Says the two outcomes and the number. It leaves the carrier's driver running,
// since its stop marks the cards missing in the store, which a parent that is about to kill the child cannot wait for.
CHILD_ROLE(useACarriersDevice) {
  if (arguments[0] == "another account") {
    const std::string why =
        becomeAnotherAccount(rackFolder().string(), {rackFolder().parent_path().string(), arguments[1]});
    if (!why.empty()) return say(kNoOtherAccount + why), 0;
  }
  tLoadedLibrary::module = nOS::loadModule(nQVTQXS100::fromUTF8(arguments[1]));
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

// What a torn write, a full disk or a stray tool may leave of the table's file.
bool damageTable(const std::string& damage) {
  if (damage == "cut") {
    std::error_code error;
    fs::resize_file(tableFile(), 0, error);
    return !error;
  }
  std::string bytes(sizeof(tSessionTable), '\0');
  if (damage == "random bytes") {
    std::mt19937 random(std::random_device{}());
    for (char& byte : bytes) byte = static_cast<char>(random());
  }
  std::fstream file(tableFile(), std::ios::binary | std::ios::in | std::ios::out);
  return static_cast<bool>(file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush());
}

const std::string kDamages[] = {"cut", "zeros", "random bytes"};

// Its arguments are a forgery or a damage, and whether to play another account. Says what it did.
CHILD_ROLE(forge) {
  if (arguments[1] == "another account") {
    const fs::path rack = tableFile().parent_path().parent_path();
    const std::string why = becomeAnotherAccount(rack.string(), {rack.parent_path().string()});
    if (!why.empty()) return say(kNoOtherAccount + why), 0;
  }
  if (std::find(std::begin(kDamages), std::end(kDamages), arguments[0]) != std::end(kDamages)) {
    return say(damageTable(arguments[0]) ? "damaged" : "refused"), 0;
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

// The reason, where a child could not play another account; empty where it did.
std::string whyNoOtherAccount(const std::string& line) {
  return line.starts_with(kNoOtherAccount) ? line.substr(std::strlen(kNoOtherAccount)) : "";
}

// The build's shared libraries, copied into a temporary folder, since the build may lie in one that only its owner may
// enter. A child started while this lives finds them there, the platform's first, and with it the store's client
// libraries and the driver side.
class tLibrariesForAnotherAccount {
 public:
  tLibrariesForAnotherAccount() {
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(RELVOU_LIBRARY_PATH).parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".so") != name.npos || name.ends_with(".dll"))
        fs::copy(entry.path(), folder.path() / name, fs::copy_options::copy_symlinks);
    }
  }

  std::string library() const { return utf8PathOf(folder.path() / fs::path(RELVOU_LIBRARY_PATH).filename()); }

 private:
  static std::string searchedFirst(const fs::path& folder) {
    const std::optional<std::string> before = nOS::getEnvironmentVariable("LD_LIBRARY_PATH");
    return utf8PathOf(folder) + (before && !before->empty() ? ':' + *before : "");
  }

  tTemporaryDirectory folder;
  tScopedVariable searchPath{"LD_LIBRARY_PATH", searchedFirst(folder.path()).c_str()};
};

i32 readAnAttribute(tBrannetSession session) {
  u32 value = 0;
  return API(GetAttributeU32)(session, 2, 1, 30000, &value);
}

const std::string kAccounts[] = {"this account", "another account"};

// Lives on for a while, whatever happens to its parent.
int lingerAWhile() {
  std::this_thread::sleep_for(std::chrono::seconds(10));
  return 0;
}

// Says so, and lingers.
CHILD_ROLE(linger) {
  say("lingering");
  return lingerAWhile();
}

// Reads every file of run/ through streams of its own and closes them again, as a program that copies run/ for a bug
// report does.
void copyTheRunFolder() {
  for (const auto& entry : fs::directory_iterator(rackFolder() / "run")) {
    std::FILE* const file = std::fopen(entry.path().string().c_str(), "rb");
    if (!file) continue;
    while (std::fgetc(file) != EOF) {
    }
    std::fclose(file);
  }
}

// Loads a second copy of the library under another file name, opens Carrier1 for writing through it, and unloads it
// again. Gives how the open went.
std::string openThroughASecondCopy() {
  const tTemporaryDirectory folder;
  const fs::path library = fs::path(RELVOU_LIBRARY_PATH);
  const fs::path copy = folder.path() / ("copy-" + library.filename().string());
  fs::copy_file(library, copy);
  const nOS::tModuleHandle module = nOS::loadModule(nQVTQXS100::fromUTF8(copy.string()));
  if (!module) return "not loaded";
  const auto open = nOS::findFunction<decltype(qvBrannetConfig_Open)>(module, "qvBrannetConfig_Open");
  const auto close = nOS::findFunction<decltype(qvBrannetConfig_Close)>(module, "qvBrannetConfig_Close");
  tBrannetSession session = 0;
  u32 reason = 0;
  const i32 code = open("Carrier1", "", 1, &session, &reason);
  if (session != 0) close(session);
  nOS::unloadModule(module);
  return std::to_string(code) + ' ' + std::to_string(reason);
}

// Opens Carrier1 for writing and says how that went. Then does what each line says, and says how that went:
// "fork, exit" and "fork, _exit" fork a child that ends at once in that way; "fork and hold" takes the table's mutex
// and forks a child that lingers with it, or starts one where there is no fork; "read" reads through the session;
// "exec" makes this process one that lingers, where the system has exec; "open" opens Carrier1 for writing anew, in
// place of the last session that it opened so; "copy run" reads every file of run/ and closes it; "second copy" opens
// Carrier1 through a second copy of the library.
CHILD_ROLE(writeAndFork) {
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  say(std::to_string(session.opened.first) + ' ' + std::to_string(session.opened.second));
  nQVTRAK100::tStatus2 status;
  const tSyncHandle mutex(syncOpen({.name = "qvBrannetConfigSessionInformationMutex"}, status));
  std::unique_ptr<tSyncLock> held;
  std::unique_ptr<tChildProcess> started;
  std::unique_ptr<tSession> next;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "open") {
      next.reset();
      next = std::make_unique<tSession>("Carrier1");
      say(std::to_string(next->opened.first) + ' ' + std::to_string(next->opened.second));
    } else if (line == "copy run") {
      copyTheRunFolder();
      say("copied");
    } else if (line == "second copy") {
      say(openThroughASecondCopy());
    } else if (line == "fork, exit" || line == "fork, _exit") {
      say(std::to_string(waitForForkedChild(forkChild([] { return 0; }, line == "fork, exit"))));
    } else if (line == "fork and hold") {
      held = std::make_unique<tSyncLock>(mutex.get(), status);
      const std::intptr_t forked = forkChild(lingerAWhile, false);
      if (forked == 0) started = std::make_unique<tChildProcess>("linger");
      say(std::to_string(forked));
    } else if (line == "read") {
      say(std::to_string(readAnAttribute(session)));
    } else if (line == "exec") {
      becomeRole("linger");
      say("no exec");
    }
  }
  return 0;
}

// Its argument says whether it opens the table before it runs out of descriptors. Says the code of its open.
CHILD_ROLE(openWithoutDescriptors) {
  const tLoadedLibrary library;
  std::unique_ptr<tSession> reader;
  if (arguments[0] == "with the table open") reader = std::make_unique<tSession>("Carrier1", 0);
  if (!useUpDescriptors()) return say("no limit"), 0;
  const tSession session("Carrier1");
  say(std::to_string(session.opened.first));
  return 0;
}

// Opens Carrier1 for writing as pid 1 of a pid namespace of its own, says its id and how that went, and keeps the
// session until its input ends. Ends without the exit handlers, since a leak check cannot stop a process whose child
// lies in another pid namespace.
CHILD_ROLE(openAsPid1) {
  if (!unshareProcessIds()) return say("no namespace"), 0;
  std::_Exit(waitForForkedChild(forkChild(
      [] {
        const tLoadedLibrary library;
        const tSession session("Carrier1");
        say(std::to_string(nOS::getProcessId()) + ' ' + std::to_string(session.opened.first) + ' ' +
            std::to_string(session.opened.second));
        awaitLine();
        return 0;
      },
      false)));
}

// Opens a session of Carrier1 for writing, and closes it unless its second argument is "session open". Then closes
// every descriptor that it did not open itself, as a daemon does, and opens files of its own in the folder of its
// first argument, which take their numbers. Then does what each line says, and says how that went: "read" reads
// through the first session, "open" opens Carrier1 for writing, and "check" says whether its files are as it wrote
// them.
CHILD_ROLE(closeUnknownDescriptors) {
  const tLoadedLibrary library;
  auto first = std::make_unique<tSession>("Carrier1");
  const tBrannetSession firstHandle = *first;
  if (arguments[1] == "session open") first->handle = 0;
  first.reset();
  if (!closeDescriptorsAboveStandard()) return say("no closing"), 0;
  const fs::path folder = arguments[0];
  const std::string content = "the daemon's own file\n";
  std::list<std::ofstream> own;
  for (int index = 0; index < 16; ++index) {
    own.emplace_back(folder / std::to_string(index), std::ios::binary) << content << std::flush;
  }
  say("closed");

  std::unique_ptr<tSession> second;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "read") {
      say(std::to_string(readAnAttribute(firstHandle)));
    } else if (line == "open") {
      second = std::make_unique<tSession>("Carrier1");
      say(std::to_string(second->opened.first) + ' ' + std::to_string(second->opened.second));
    } else if (line == "check") {
      bool intact = true;
      for (int index = 0; index < 16; ++index) intact = intact && readFile(folder / std::to_string(index)) == content;
      say(intact ? "intact" : "changed");
    }
  }
  return 0;
}

// Opens Carrier1 for writing, and keeps a thread reading through the session while it forks children, each of which
// opens Carrier1 for reading and then for writing, and ends with 0 when those give 0 and -225408: with 1 added when
// the first did not, and 2 when the second did not. Says how many ended with each code, where -1 is a child that hung
// on a lock that the reading thread held at the fork, and was ended after a while.
CHILD_ROLE(forkWhileBusy) {
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  std::atomic<bool> stop = false;
  std::thread reader([&] {
    while (!stop) readAnAttribute(session);
  });
  std::map<int, int> ends;
  bool canFork = true;
  for (int child = std::stoi(arguments[0]); child > 0 && canFork; --child) {
    // Through _exit: the sanitizers' leak check at exit can hang in a child that a process with threads forked.
    const std::intptr_t forked = forkChild(
        [] {
          endAfter(20);
          const bool read = tSession("Carrier1", 0).opened.first == 0;
          const bool refused = tSession("Carrier1").opened.first == -225408;
          return (read ? 0 : 1) + (refused ? 0 : 2);
        },
        false);
    canFork = forked != 0;
    if (canFork) ++ends[waitForForkedChild(forked)];
  }
  stop = true;
  reader.join();
  std::string said;
  for (const auto& [end, count] : ends)
    said += (said.empty() ? "" : ", ") + std::to_string(count) + " ended " + std::to_string(end);
  say(canFork ? said : "no fork");
  return 0;
}

// Opens Carrier1 for writing, says how that went, and unloads the library with the session open. Told to, loads it
// again, opens Carrier1 for writing, and says how that went.
CHILD_ROLE(unloadWithSessionOpen) {
  {
    const tLoadedLibrary library;
    tSession session("Carrier1");
    say(std::to_string(session.opened.first) + ' ' + std::to_string(session.opened.second));
    session.handle = 0;
  }
  say("unloaded");
  awaitLine();
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  say(std::to_string(session.opened.first) + ' ' + std::to_string(session.opened.second));
  return awaitLine();
}

std::string outcomeOf(const tSession& session) {
  return std::to_string(session.opened.first) + ' ' + std::to_string(session.opened.second);
}

// Commits on the carrier of its argument until it is ended, and says only how the open went.
CHILD_ROLE(commitWithoutEnd) {
  const tLoadedLibrary library;
  const tSession session(arguments[0].c_str());
  say(std::to_string(session.opened.first));
  while (regroup(session, arguments[0]) == 0) continue;
  return 1;
}

// Says that it opens the carrier of its first argument in the mode of its second, and then how that went, within a
// minute or not at all. Keeps the session until its input ends.
CHILD_ROLE(openWithinAMinute) {
  endAfter(60);
  const tLoadedLibrary library;
  say("opening");
  const tSession session(arguments[0].c_str(), std::stoul(arguments[1]));
  say(outcomeOf(session));
  awaitLine();
  return 0;
}

// Opens a session of Carrier1 for writing and closes it, in a copy of the library that it then unloads. In the copy
// that it loads next, opens Carrier1 for reading, and says whether the two handles differ, what a read and a close
// through the closed one give, and what a read through the open one gives.
CHILD_ROLE(callAHandleOfAnUnloadedCopy) {
  tBrannetSession closed = 0;
  {
    const tLoadedLibrary library;
    closed = tSession("Carrier1").handle;
  }
  const tLoadedLibrary library;
  const tSession reader("Carrier1", 0);
  say(std::to_string(reader.handle != closed) + ' ' + std::to_string(readAnAttribute(closed)) + ' ' +
      std::to_string(API(Close)(closed)) + ' ' + std::to_string(readAnAttribute(reader)));
  return 0;
}

// Opens Carrier1 in the mode of its third argument while the stand-in's variable of its first argument has the value
// of its second, and then once more with locks. Says both outcomes, and keeps the second session until its input ends.
CHILD_ROLE(openWhereLocksAreRefused) {
  const tLoadedLibrary library;
  const u32 mode = std::stoul(arguments[2]);
  std::string refused;
  {
    const tScopedVariable refusing(arguments[0].c_str(), arguments[1].c_str());
    refused = outcomeOf(tSession("Carrier1", mode));
  }
  const tSession session("Carrier1", mode);
  say(refused + ", then " + outcomeOf(session));
  return awaitLine();
}

// With no descriptor left at its first lookup of the store's client libraries, or no handle where its argument says
// so, asks for the installed switches and connects a route of Carrier1Dev1; then does both again with descriptors
// given back. Says the four codes.
CHILD_ROLE(lookUpWithoutDescriptors) {
  const tLoadedLibrary library;
  if (!(arguments[0] == "handles" ? takeEveryHandle() : takeEveryDescriptor())) return say("no limit"), 0;
  const auto installed = nOS::findFunction<decltype(gxGetInstalledSwitches)>(library.module, "gxGetInstalledSwitches");
  const auto connect = nOS::findFunction<decltype(nRELVO100::connectSingle)>(library.module, "connectSingle");
  std::string said;
  for (const char* const then : {", then ", ""}) {
    tHostStringArray devices = nullptr;
    nQVTRAK100::tStatus2 status;
    const i32 asked = installed(1, &devices);
    connect(u"/Carrier1Dev1/c0", u"bus0", 0, status);
    said += std::to_string(asked) + ' ' + std::to_string(status.getCode()) + then;
    for (int round = 0; round < 7; ++round) giveBackSomeDescriptors();
  }
  say(said);
  std::_Exit(0);  // without the leak check, which the host's array would fail
}

// Opens Carrier1 for writing and says how that went. Told to, reads through the session where the system cannot tell
// whether the files of run/ are in place, as its argument says: out of "handles", or with every lstat refused with an
// errno; says the code. Told again, reads with the system whole again, and says the code.
CHILD_ROLE(readInDoubt) {
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  say(std::to_string(session.opened.first) + ' ' + std::to_string(session.opened.second));
  awaitLine();
  const bool isRefusingLstat = arguments[0] != "handles";
  if (isRefusingLstat) {
    nOS::setEnvironmentVariable("RELVOU_TEST_REFUSED_LSTAT", arguments[0].c_str());
  } else if (!takeEveryHandle()) {
    return say("no limit"), 0;
  }
  const i32 inDoubt = readAnAttribute(session);
  nOS::setEnvironmentVariable("RELVOU_TEST_REFUSED_LSTAT", nullptr);
  say(std::to_string(inDoubt));
  awaitLine();
  for (int round = 0; round < 25000; ++round) giveBackSomeDescriptors();
  say(std::to_string(readAnAttribute(session)));
  return awaitLine();
}

// Opens Carrier1 for writing, and commits a change while the system cannot tell whether run/store.writer is in place,
// every lstat of it refused with the errno of its argument, and then again. Says both codes.
CHILD_ROLE(commitInDoubt) {
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  i32 refused = 0;
  {
    const tScopedVariable refusing("RELVOU_TEST_REFUSED_LSTAT", ("store.writer " + arguments[0]).c_str());
    refused = regroup(session, "Carrier1");
  }
  say(std::to_string(refused) + ", then " + std::to_string(API(Commit)(session)));
  return awaitLine();
}

// Opens Carrier1 for writing, and commits a change while every lock of the store's writers fails with the errno of its
// argument, and then with locks again. Says both codes, and keeps the session until its input ends.
CHILD_ROLE(commitWhereTheWritersLockIsRefused) {
  const tLoadedLibrary library;
  const tSession session("Carrier1");
  i32 refused = 0;
  {
    const tScopedVariable refusing("RELVOU_TEST_REFUSED_FLOCKS", ("store.writer " + arguments[0]).c_str());
    refused = regroup(session, "Carrier1");
  }
  say(std::to_string(refused) + ", then " + std::to_string(API(Commit)(session)));
  return awaitLine();
}

// Started where the system refused every fork handler as it loaded. Opens Carrier1 for writing while it still
// refuses them, then where it no longer does, and forks a child that lingers. Says both outcomes, and keeps the
// session until its input ends.
CHILD_ROLE(forkWhereTheForkHandlersWereRefused) {
  const tLoadedLibrary library;
  const std::string refused = outcomeOf(tSession("Carrier1"));
  nOS::setEnvironmentVariable("RELVOU_TEST_REFUSED_FORK_HANDLERS", nullptr);
  const tSession session("Carrier1");
  const std::intptr_t forked = forkChild(lingerAWhile, false);
  say(refused + ", then " + outcomeOf(session) + (forked == 0 ? ", no fork" : ""));
  return awaitLine();
}

int recordsInUse() {
  tSessionTable table;
  std::ifstream(tableFile(), std::ios::binary).read(reinterpret_cast<char*>(&table), sizeof table);
  return static_cast<int>(std::count_if(table.records.begin(), table.records.end(),
                                        [](const tSessionRecord& record) { return record.handle != 0; }));
}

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

std::ptrdiff_t filesInRun() {
  return std::distance(fs::directory_iterator(tableFile().parent_path()), fs::directory_iterator());
}

// Whether another process holds the lock of the file of run/ in a way that keeps one of this kind out.
bool isLockedIn(const std::string& name, nOS::tSharedFile::tLockKind kind) {
  nOS::tSharedFile file(tableFile().parent_path().string(), name);
  if (!file.tryLock(kind)) return true;
  file.unlock();
  return false;
}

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
      if (const std::string why = whyNoOtherAccount(forged); !why.empty()) GTEST_SKIP() << why;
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

// Where the system refuses to cut a file that other processes hold open, the cut fails instead. The writer's own next
// use mends the table.
TEST_F(Processes, ADamagedTableLetsNoSecondWriterInAndIsMended) {
  for (const std::string& account : kAccounts) {
    for (const std::string& damage : kDamages) {
      SCOPED_TRACE(damage + ", from " + account);
      tSession victim("Carrier1");
      ASSERT_EQ(victim.opened.first, 0);
      letTheGroupIntoTheRack(rack);
      const std::string done = tChildProcess("forge", {damage, account}).readLine();
      if (const std::string why = whyNoOtherAccount(done); !why.empty()) GTEST_SKIP() << why;
      ASSERT_THAT(done, AnyOf("damaged", "refused"));

      EXPECT_EQ(tOpener().proceed(), "-225408 21");
      EXPECT_EQ(readAnAttribute(victim), 0);
      EXPECT_EQ(recordsInUse(), 1);
      EXPECT_EQ(API(Close)(victim), 0);
      victim.handle = 0;
      EXPECT_EQ(tOpener().proceed(), "0 11");
    }
  }
}

// Neither the child's static destructors nor its copy of the library's state touch the parent's session.
TEST_F(Processes, AForkedChildsEndLeavesTheWriterItsCarrier) {
  for (const std::string end : {"fork, exit", "fork, _exit"}) {
    SCOPED_TRACE(end);
    tChildProcess writer("writeAndFork");
    ASSERT_EQ(writer.readLine(), "0 11");
    writer.writeLine(end);
    const std::string ended = writer.readLine();
    if (ended == "-1") GTEST_SKIP() << "the system has no fork";
    EXPECT_EQ(ended, "0");
    EXPECT_EQ(recordsInUse(), 1);
    EXPECT_EQ(tOpener().proceed(), "-225408 21");
    writer.writeLine("read");
    EXPECT_EQ(writer.readLine(), "0");
    EXPECT_EQ(writer.wait(), 0);
    EXPECT_EQ(tOpener().proceed(), "0 11");
  }
}

// The child holds copies of the table's mutex and of the lock file, which must not keep the dead writer alive.
TEST_F(Processes, AKilledWriterMakesWayWhileItsChildLives) {
  tChildProcess writer("writeAndFork");
  ASSERT_EQ(writer.readLine(), "0 11");
  writer.writeLine("fork and hold");
  const std::string child = writer.readLine();
  writer.kill();
  const std::string next = tOpener().proceed();
  if (child != "0") killForkedChild(std::stoll(child));
  EXPECT_EQ(next, "0 11");
}

// Whatever the open meets first, the store or the table, it cannot tell and fails; the writer keeps its carrier.
TEST_F(Processes, AProcessOutOfDescriptorsFailsAndFreesNothing) {
  tOpener writer;
  ASSERT_EQ(writer.proceed(), "0 11");
  for (const std::string table : {"with the table open", "with the table closed"}) {
    SCOPED_TRACE(table);
    tChildProcess opener("openWithoutDescriptors", {table});
    const std::string code = opener.readLine();
    if (code == "no limit") GTEST_SKIP() << "the system cannot limit this process's handles";
    EXPECT_LT(std::stoi(code), 0);
    EXPECT_EQ(opener.wait(), 0);
    EXPECT_EQ(recordsInUse(), 1);
    EXPECT_EQ(tOpener().proceed(), "-225408 21");
  }
  writer.kill();
  EXPECT_EQ(tOpener().proceed(), "0 11");
}

TEST_F(Processes, TwoProcessesThatAreBothPid1GetOneWriter) {
  tChildProcess first("openAsPid1");
  const std::string opened = first.readLine();
  if (opened == "no namespace") GTEST_SKIP() << "a pid namespace takes root on Linux";
  EXPECT_EQ(opened, "1 0 11");
  tChildProcess second("openAsPid1");
  EXPECT_EQ(second.readLine(), "1 -225408 21");
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
  EXPECT_EQ(tOpener().proceed(), "0 11");
}

// A process that closes the library's descriptors and opens files of its own in their numbers finds its files as it
// left them. Its locks went with the descriptors, so a session that it had open has ended, and no call through that
// session reaches the carrier once another process may hold it; its next session starts afresh.
TEST_F(Processes, AProcessThatClosesUnknownDescriptorsKeepsOneWriterAndItsOwnFiles) {
  for (const std::string first : {"session closed", "session open"}) {
    SCOPED_TRACE(first);
    const tTemporaryDirectory folder;
    tChildProcess daemon("closeUnknownDescriptors", {folder.path().string(), first});
    const std::string closed = daemon.readLine();
    if (closed == "no closing") GTEST_SKIP() << "the system does not close descriptors by number";
    ASSERT_EQ(closed, "closed");
    if (first == "session open") {
      tOpener other;
      EXPECT_EQ(other.proceed(), "0 11");
      daemon.writeLine("read");
      EXPECT_EQ(daemon.readLine(), "-225406");
      daemon.writeLine("open");
      EXPECT_EQ(daemon.readLine(), "-225408 21");
    } else {
      daemon.writeLine("open");
      EXPECT_EQ(daemon.readLine(), "0 11");
      EXPECT_EQ(tOpener().proceed(), "-225408 21");
    }
    daemon.writeLine("check");
    EXPECT_EQ(daemon.readLine(), "intact");
    EXPECT_EQ(daemon.wait(), 0);
    EXPECT_EQ(tOpener().proceed(), "0 11");
  }
}

// Whatever the parent's other thread held at the fork, a child's sessions start afresh, and the parent keeps its
// carrier.
TEST_F(Processes, AChildForkedWhileAnotherThreadUsesTheLibraryGetsSessionsOfItsOwn) {
  tChildProcess writer("forkWhileBusy", {"40"});
  const std::string ends = writer.readLine();
  if (ends == "no fork") GTEST_SKIP() << "the system has no fork";
  EXPECT_EQ(ends, "40 ended 0");
  EXPECT_EQ(writer.wait(), 0);
  EXPECT_EQ(tOpener().proceed(), "0 11");
}

// So that no child that the process starts, with or without exec, keeps a lock of the process's alive.
TEST_F(Processes, NoChildInheritsAFileOfTheRunFolder) {
  const tSession writer("Carrier1");
  const tSession reader("Carrier1", 0);
  const tFilesHeld held = filesHeldIn(tableFile().parent_path().string());
  EXPECT_GE(held.open, 3);  // the mutex, the table and the lock file at least
  EXPECT_EQ(held.inheritable, 0);
}

// The locks go with the program, so one that a writer becomes through exec, in the same process, holds none of them.
TEST_F(Processes, AWriterThatBecomesAnotherProgramMakesWay) {
  tChildProcess writer("writeAndFork");
  ASSERT_EQ(writer.readLine(), "0 11");
  writer.writeLine("exec");
  const std::string became = writer.readLine();
  if (became == "no exec") GTEST_SKIP() << "the system has no exec";
  ASSERT_EQ(became, "lingering");
  EXPECT_EQ(tOpener().proceed(), "0 11");
}

// Unloading the library ends its sessions and lets go of their locks; loaded again, it starts afresh.
TEST_F(Processes, AProcessThatUnloadsTheLibraryWithASessionOpenMakesWayAndStartsAfresh) {
  tChildProcess writer("unloadWithSessionOpen");
  ASSERT_EQ(writer.readLine(), "0 11");
  ASSERT_EQ(writer.readLine(), "unloaded");
  EXPECT_EQ(tOpener().proceed(), "0 11");
  writer.writeLine("");
  EXPECT_EQ(writer.readLine(), "0 11");
  EXPECT_EQ(tOpener().proceed(), "-225408 21");
  EXPECT_EQ(writer.wait(), 0);
  EXPECT_EQ(tOpener().proceed(), "0 11");
}

// Each is what another process of the account may do to run/, or to the platform directory above it, while a writer
// holds Carrier1. Windows refuses each move of a file or folder that the library holds, but not that of the platform
// directory. Where a move succeeds, the writer stops acting at its next call, so that it never acts beside the next
// writer; that one is let in at once where the lock file went, and once the writer has stopped
// where only the table went, since the writer's locks are where they were.
TEST_F(Processes, AWriterWhoseLockFileTableOrRunFolderIsMovedStopsActingAndItsNextSessionWorks) {
  const fs::path run = tableFile().parent_path();
  const fs::path aside = rack.path() / "run.old";
  const fs::path lock = run / "qvBrannetConfigSessionLocks.lock";
  const fs::path other = rack.path() / "other";
  const fs::path movedRack = rack.path().string() + ".moved";
  const struct {
    const char* name;
    std::function<void(std::error_code&)> move;
    bool movesTheLocks;
    bool movesAHeldFile = true;  // which Windows refuses
  } kMoves[] = {
      {"lock file removed", [&](std::error_code& error) { fs::remove(lock, error); }, true},
      {"lock file renamed", [&](std::error_code& error) { fs::rename(lock, aside, error); }, true},
      {"another file moved over the lock file",
       [&](std::error_code& error) { std::ofstream(other).flush(), fs::rename(other, lock, error); }, true},
      {"lock file removed and made anew",
       [&](std::error_code& error) {
         if (fs::remove(lock, error)) std::ofstream(lock).flush();
       },
       true},
      {"table moved aside", [&](std::error_code& error) { fs::rename(tableFile(), aside, error); }, false},
      {"run/ renamed", [&](std::error_code& error) { fs::rename(run, aside, error); }, true},
      {"run/ renamed and made anew",
       [&](std::error_code& error) {
         fs::rename(run, aside, error);
         if (!error) nOS::makeSharedFolder(run.string());
       },
       true},
      {"platform directory renamed and made anew without run/",
       [&](std::error_code& error) {
         fs::rename(rack.path(), movedRack, error);
         if (error) return;
         fs::create_directory(rack.path(), movedRack);
         for (const fs::directory_entry& entry : fs::directory_iterator(movedRack)) {
           if (entry.path().filename() != "run")
             fs::copy(entry.path(), rack.path() / entry.path().filename(), fs::copy_options::recursive);
         }
       },
       true, false},
  };
  for (const auto& each : kMoves) {
    SCOPED_TRACE(each.name);
    tChildProcess writer("writeAndFork");
    ASSERT_EQ(writer.readLine(), "0 11");
    std::error_code error;
    each.move(error);
    if (each.movesAHeldFile && refusesToMoveHeldFiles()) {
      EXPECT_TRUE(error) << "the move succeeded";
      EXPECT_EQ(tOpener().proceed(), "-225408 21");
      writer.writeLine("read");
      EXPECT_EQ(writer.readLine(), "0");
    } else {
      ASSERT_FALSE(error) << error.message();
      tOpener next;
      EXPECT_EQ(next.proceed(), each.movesTheLocks ? "0 11" : "-225408 21");
      writer.writeLine("read");
      EXPECT_EQ(writer.readLine(), "-225406");
      writer.writeLine("open");
      EXPECT_EQ(writer.readLine(), each.movesTheLocks ? "-225408 21" : "0 11");
      EXPECT_EQ(next.wait(), 0);
      if (each.movesTheLocks) {
        writer.writeLine("open");
        EXPECT_EQ(writer.readLine(), "0 11");
      }
      EXPECT_EQ(tOpener().proceed(), "-225408 21");
    }
    EXPECT_EQ(writer.wait(), 0);
    fs::remove_all(aside);
    fs::remove_all(movedRack);
    fs::remove(other);
    EXPECT_LE(filesInRun(), 8);
    EXPECT_EQ(tOpener().proceed(), "0 11");
  }
}

// A copy of run/ that a program reads and closes, and a second copy of the library that it loads and unloads, drop
// none of the writer's locks; the second copy is refused the carrier, as another process would be.
TEST_F(Processes, TheWritersOwnProcessDropsNoneOfItsLocks) {
  tChildProcess writer("writeAndFork");
  ASSERT_EQ(writer.readLine(), "0 11");
  writer.writeLine("copy run");
  ASSERT_EQ(writer.readLine(), "copied");
  EXPECT_EQ(tOpener().proceed(), "-225408 21");
  writer.writeLine("second copy");
  EXPECT_EQ(writer.readLine(), "-225408 21");
  EXPECT_EQ(tOpener().proceed(), "-225408 21");
  writer.writeLine("read");
  EXPECT_EQ(writer.readLine(), "0");
  EXPECT_EQ(writer.wait(), 0);
  EXPECT_EQ(tOpener().proceed(), "0 11");
}

// A killed session leaves nothing in run/ but the few files that all sessions share. The fewest rounds kill fifty, six
// times what run/ may hold.
TEST_F(Processes, KilledSessionsLeaveABoundedRunFolder) {
  for (int round = 0, rounds = roundsHere(30, 5); round < rounds; ++round) {
    std::list<tOpener> openers;
    for (int count = 0; count < 10; ++count) openers.emplace_back(count == 0 ? "1" : "0");
    for (tOpener& opener : openers) opener.writeLine("");
    for (tOpener& opener : openers) ASSERT_EQ(opener.readLine(), "0 11");
  }
  EXPECT_LE(filesInRun(), 8);
  EXPECT_EQ(tOpener().proceed(), "0 11");
}

// One commit gives the measure, so that the kill can come at any point of the two after it. The rounds share that span
// out, each at a random point of its own part, so that fewer rounds still reach all of it.
TEST_F(Processes, AKillDuringCommitsLeavesAWholeConfiguration) {
  std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
  const int rounds = roundsHere(25, 8);
  for (int round = 0; round < rounds; ++round) {
    tChildProcess writer("regroupRepeatedly", {"Carrier1", "1000000"});
    ASSERT_THAT(writer.readLine(), AnyOf("Carrier1Dev1 1 2", "Carrier1Left 1, Carrier1Right 2"));

    const auto start = std::chrono::steady_clock::now();
    writer.writeLine("");
    ASSERT_EQ(writer.readLine(), "committed");
    const int hundredths = 200 * round / rounds + static_cast<int>(random() % (200 / rounds + 1));
    std::this_thread::sleep_for((std::chrono::steady_clock::now() - start) * hundredths / 100);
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
  ASSERT_EQ(tChildProcess("useACarriersDevice", {"this account", RELVOU_LIBRARY_PATH}).readLine(), "0 2 0");
  const std::string text = readFile(rack.storePath());
  const auto written = fs::last_write_time(rack.storePath());
  const auto changed = fs::last_write_time(rack.path());

  ASSERT_EQ(tChildProcess("useACarriersDevice", {"this account", RELVOU_LIBRARY_PATH}).readLine(), "0 2 0");
  EXPECT_EQ(fs::last_write_time(rack.storePath()), written) << "nothing changed, so nothing is saved";
  fs::permissions(rack.path(), fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
  for (const auto& entry : fs::recursive_directory_iterator(rack.path())) {
    fs::permissions(entry.path(), fs::perms::group_write, fs::perm_options::remove);
  }
  const tLibrariesForAnotherAccount libraries;
  const std::string outcome = tChildProcess("useACarriersDevice", {"another account", libraries.library()}).readLine();
  if (const std::string why = whyNoOtherAccount(outcome); !why.empty()) GTEST_SKIP() << why;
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

// A process that is stopped while it saves, as Ctrl-Z or a debugger stops it, holds up only what needs the store's
// writers' lock: a writer whose start saves waits for that lock with the table unlocked, so that every other process
// still opens its sessions, and a writer of the stopped process's carrier is refused at once.
TEST_F(Processes, AStoppedCommitterHoldsUpOnlyTheStoresWriters) {
  using enum nOS::tSharedFile::tLockKind;
  rack.addObjects(R"({"name": "Carrier2", "class": "PXI-7304", "simulated": true})");
  tChildProcess committer("commitWithoutEnd", {"Carrier1"});
  ASSERT_EQ(committer.readLine(), "0");
  std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
  bool caught = false;
  for (int attempt = 0; attempt < 2000 && !caught; ++attempt) {
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
    if (!committer.stop()) GTEST_SKIP() << "the system cannot stop a process";
    caught = isLockedIn("store.writer", kExclusive) && !isLockedIn("store.count", kShared);
    if (!caught) committer.resume();
  }
  ASSERT_TRUE(caught) << "the committer was never stopped while it saved";

  tChildProcess saver("openWithinAMinute", {"Carrier2", "1"});
  ASSERT_EQ(saver.readLine(), "opening");
  std::this_thread::sleep_for(std::chrono::seconds(1));  // for it to reach the wait
  for (const auto& [mode, expected] : {std::pair<const char*, const char*>{"0", "0 11"}, {"1", "-225408 21"}}) {
    tChildProcess other("openWithinAMinute", {"Carrier1", mode});
    EXPECT_EQ(other.readLine(), "opening");
    EXPECT_EQ(other.readLine(), expected) << "mode " << mode;
  }

  committer.resume();
  EXPECT_EQ(saver.readLine(), "0 11");
  committer.kill();
  EXPECT_EQ(tOpener().proceed(), "0 11");
  EXPECT_EQ(saver.wait(), 0);
  EXPECT_THAT(tSession("Carrier1", 0).devices(), AnyOf("Carrier1Dev1 1 2", "Carrier1Left 1, Carrier1Right 2"));
  EXPECT_LE(filesInRun(), 8);
  EXPECT_EQ(tSession("Carrier2").opened, tOutcome(0, 11));
}

// A closed handle stays closed: no later session gets its value, not even one of a copy of the library that the
// process loads after it unloaded the first.
TEST_F(Processes, AClosedHandleReachesNoLaterSession) {
  tBrannetSession closed = 0;
  u32 reason = 0;
  ASSERT_EQ(API(Open)("Carrier1", "", 1, &closed, &reason), 0);
  ASSERT_EQ(API(Close)(closed), 0);
  const tSession reader("Carrier1", 0);
  EXPECT_NE(reader.handle, closed);
  EXPECT_EQ(readAnAttribute(closed), -225406);
  EXPECT_EQ(API(Close)(closed), -225406);
  EXPECT_EQ(readAnAttribute(reader), 0);

  EXPECT_EQ(tChildProcess("callAHandleOfAnUnloadedCopy").readLine(), "1 -225406 -225406 0");
  EXPECT_EQ(tOpener().proceed(), "0 11");
  EXPECT_EQ(tOpener().proceed(), "0 11");
  EXPECT_LE(filesInRun(), 8);
}

// A file system that refuses record locks says nothing of other processes: the open fails with the system's own
// refusal, not as if a writer held the carrier, and the next open, with locks, works.
TEST_F(Processes, ARefusedLockIsNoWriterAndIsNotKept) {
  if (!tLockRefusals::kIsThere) GTEST_SKIP() << "no stand-in for a file system that refuses locks";
  const tLockRefusals refusals;
  constexpr char kRecordLocks[] = "RELVOU_TEST_REFUSED_LOCKS";
  const struct {
    const char* refused;
    const char* mode;
    const char* expected;
  } kCases[] = {
      {"37", "0", "-50103 501, then 0 11"},         // ENOLCK, where the record's lock is taken in an empty table
      {"37", "1", "-50103 4294967295, then 0 11"},  // where the writer's lock is asked for
      {"22", "1", "-50103 4294967295, then 0 11"},  // EINVAL
      {"12", "1", "-50352 4294967295, then 0 11"},  // ENOMEM
      {"qvBrannetConfigSessionInformationMutex.mutex 37", "1", "-50103 4294967295, then 0 11"},  // the table's mutex
  };
  for (const auto& [refused, mode, expected] : kCases) {
    SCOPED_TRACE(std::string(refused) + ", mode " + mode);
    const bool isRecordLock = std::string(refused).find(' ') == std::string::npos;
    tChildProcess opener("openWhereLocksAreRefused",
                         {isRecordLock ? kRecordLocks : "RELVOU_TEST_REFUSED_FLOCKS", refused, mode});
    EXPECT_EQ(opener.readLine(), expected);
    EXPECT_EQ(tOpener().proceed(), *mode == '1' ? "-225408 21" : "0 11");
    EXPECT_EQ(opener.wait(), 0);
  }
  EXPECT_EQ(tOpener().proceed(), "0 11");

  // The store's writers' lock, refused, fails the commit with what the system said; the next commit saves.
  const std::string before = tSession("Carrier1", 0).devices();
  for (const auto& [error, expected] :
       {std::pair<const char*, const char*>{"37", "-50103, then 0"}, {"12", "-50352, then 0"}}) {
    SCOPED_TRACE(std::string("errno ") + error);
    tChildProcess writer("commitWhereTheWritersLockIsRefused", {error});
    EXPECT_EQ(writer.readLine(), expected);
    EXPECT_EQ(tOpener().proceed(), "-225408 21");
    EXPECT_EQ(writer.wait(), 0);
  }
  EXPECT_EQ(tSession("Carrier1", 0).devices(), before) << "two commits that regroup leave the devices as they were";
  EXPECT_EQ(tOpener().proceed(), "0 11");
  EXPECT_LE(filesInRun(), 8);
}

// A process whose fork handlers the system refused as it loaded, for want of memory, opens no file that a child would
// share until the handlers are in place, and asks for them again at each call: its writer's child, once they are,
// keeps no lock of its parent's.
TEST_F(Processes, ForkHandlersThatTheSystemRefusedAreAskedForAgain) {
  if (!tLockRefusals::kIsThere) GTEST_SKIP() << "no stand-in for a system that refuses fork handlers";
  const tLockRefusals refusals;
  std::optional<tChildProcess> writer;
  {
    const tScopedVariable refusing("RELVOU_TEST_REFUSED_FORK_HANDLERS", "12");
    writer.emplace("forkWhereTheForkHandlersWereRefused");
  }
  EXPECT_EQ(writer->readLine(), "-50352 4294967295, then 0 11");
  EXPECT_EQ(tOpener().proceed(), "-225408 21");
  writer->kill();
  EXPECT_EQ(tOpener().proceed(), "0 11") << "the writer's child, which lingers, holds its carrier";
  EXPECT_LE(filesInRun(), 8);
}

// A process out of descriptors at its first lookup of the store's client libraries is told so, and keeps nothing of
// it: its next call, with descriptors, finds them.
TEST_F(Processes, NoDescriptorsAtTheFirstLookupIsToldAndNotKept) {
  if (const char* const why = whyDescriptorsCannotRunOut()) GTEST_SKIP() << why;
  for (const std::string kind : {"descriptors", "handles"}) {
    SCOPED_TRACE(kind);
    tChildProcess child("lookUpWithoutDescriptors", {kind});
    const std::string said = child.readLine();
    if (said == "no limit") GTEST_SKIP() << "the system cannot limit this process's " << kind;
    EXPECT_EQ(said, "-50353 -50353, then 0 0");
    EXPECT_EQ(tOpener().proceed(), "0 11");
  }
  EXPECT_LE(filesInRun(), 8);
}

// A writer that cannot tell whether its files of run/ are still in place fails the call with what the system refused,
// and keeps its sessions and its carrier: no other writer is let in, and its next call, once the system can answer,
// works through the same session.
TEST_F(Processes, AWriterThatCannotTellWhereItsFilesAreFailsAndKeepsItsCarrier) {
  const tLockRefusals refusals;
  struct tCase {
    const char* how;
    const char* expected;
  };
  std::vector<tCase> cases = {
#ifdef _WIN32
      {"handles", "-50353"},  // the folder's path cannot be opened to ask
#else
      {"handles", "0"},  // the check needs no descriptor, nor does a read of a device that the process knows
#endif
  };
  if (tLockRefusals::kIsThere) {
    cases.insert(cases.end(), {{"12", "-50352"}, {"13", "-50103"}, {"5", "-50103"}});  // ENOMEM, EACCES, EIO
  }
  for (const auto& [how, expected] : cases) {
    SCOPED_TRACE(how);
    tChildProcess writer("readInDoubt", {how});
    ASSERT_EQ(writer.readLine(), "0 11");
    writer.writeLine("");
    const std::string said = writer.readLine();
    if (said == "no limit" && cases.size() == 1) GTEST_SKIP() << "the system cannot limit this process's handles";
    if (said == "no limit") continue;  // the sanitizers need descriptors of their own
    EXPECT_EQ(said, expected);
    EXPECT_EQ(tOpener().proceed(), "-225408 21");
    writer.writeLine("");
    EXPECT_EQ(writer.readLine(), "0");
    EXPECT_EQ(tOpener().proceed(), "-225408 21");
    EXPECT_EQ(recordsInUse(), 1);
    EXPECT_EQ(writer.wait(), 0);
  }
  if (tLockRefusals::kIsThere) {
    // A save that cannot tell whether the store's writers' lock is in place saves nothing; the next one saves.
    tChildProcess writer("commitInDoubt", {"12"});
    EXPECT_EQ(writer.readLine(), "-88502, then 0");
    EXPECT_EQ(tOpener().proceed(), "-225408 21");
    EXPECT_EQ(writer.wait(), 0);
  }
  EXPECT_EQ(tOpener().proceed(), "0 11");
  EXPECT_LE(filesInRun(), 8);
}

}  // namespace
