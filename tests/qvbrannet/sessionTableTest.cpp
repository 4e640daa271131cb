/*
 * Checks a session table that processes share through a file in the platform directory. The tests
 * enter sessions through add, which holds the table's lock for one call, and then look at the
 * result either record by record through handles or as raw words through image. Child processes
 * play the other owners: one holds a session until it is killed, others try to add one where locks
 * are refused. The fixture gives each test a new directory, so no test meets the table of another.
 */
#include <cstring>
#include <iostream>

#include "platform/diagnostics/diagnostics.h"
#include "platform/os/processes.h"
#include "platform/sync/tMemBlockReferenceBase.h"
#include "qvbrannet/config/packageEvents.h"
#include "qvbrannet/config/tBrannetConfigSessionManager.h"
#include "support/status.h"
#include "support/tChildProcess.h"
#include "support/tTemporaryDirectory.h"

namespace nQVBRANNET100 {
namespace {

using tManager = tBrannetConfigSessionManager;

// The fields differ from one another, and so do the last eight bytes, so that a swapped field or
// byte order shows both in the raw words and in the formatted text.
constexpr tYZGUID kCarrier{0xA, 0xB, 0xC, {0, 1, 2, 3, 4, 5, 6, 0xFF}};
constexpr tYZGUID kOtherCarrier{1};
constexpr char kMemoryName[] = "qvBrannetConfigSessionManagerSharedMemory";

void add(const tYZGUID& carrier, u64 handle, u32 mode, tStatus2& status) {
  const tSessionTableLock held(status);
  // When the lock fails there is no table, and the reason is left in status for the caller. The
  // handle is passed twice; the second one ends up behind the process id in the record.
  if (held.table) tManager::addSession(*held.table, carrier, handle, mode, handle, status);
}

CHILD_ROLE(holdSession7) {
  tStatus2 status;
  add(kCarrier, 7, kBrannetReadWrite, status);
  std::cout << status.getCode() << std::endl;
  // Waits for input that the parent does not send, because the session counts only as long as this
  // process lives.
  return std::cin.get();
}

// Adds a writer's session while the stand-in's variable of its first argument has the value of its second, and says
// the failure.
CHILD_ROLE(addWhereLocksAreRefused) {
  const tScopedVariable refusing(arguments[0].c_str(), arguments[1].c_str());
  tStatus2 status;
  add(kCarrier, 7, kBrannetReadWrite, status);
  std::cout << status.toText() << std::endl;
  return 0;
}

struct SessionTable : testing::Test {
  // Runs before the members are destroyed, so the directory and the variable that points to it are
  // still there while this process's sessions are taken out.
  ~SessionTable() override { handlePackageEvent(kPackageStop); }

  std::vector<u64> handles() {
    const tSessionTableLock held(status);
    std::vector<u64> inUse;
    // A handle of 0 marks a free record. The others are listed in the order of their records, so
    // the expected lists also fix which place a session takes.
    for (const tSessionRecord& record : held.table->records) {
      if (record.handle != 0) inUse.push_back(record.handle);
    }
    return inUse;
  }

  // The first words of the table's file.
  std::vector<u32> image(std::size_t count) const {
    const std::string bytes = readFile(directory.path() / "run" / (std::string(kMemoryName) + ".memory"));
    std::vector<u32> words(count);
    // A file shorter than asked for leaves the remaining words at 0.
    std::memcpy(words.data(), bytes.data(), std::min(bytes.size(), count * sizeof(u32)));
    return words;
  }

  tTemporaryDirectory directory;
  // Must stay below directory, whose path it needs when it is initialized.
  tScopedVariable variable{nOS::kPlatformDirectoryVariable, directory.path().string().c_str()};
  tStatus2 status;
};

// The file's bytes are what processes of every version of the library read and write.
TEST_F(SessionTable, LayoutInSharedMemory) {
  add(kCarrier, 0x1122334455667788, kBrannetReadWrite, status);
  // After two words of 0, a record takes ten words: handle, low half first (2), GUID (4), mode
  // (1), process id (1) and the second handle (2). The bytes 4, 5, 6, 0xFF thus read 0xFF060504.
  // The second record is free: its mode and process id are 0xFFFFFFFF and the rest is 0.
  EXPECT_THAT(image(22), testing::ElementsAre(0, 0, 0x55667788, 0x11223344, 0xA, 0x000C000B, 0x03020100, 0xFF060504, 1,
                                              nOS::getProcessId(), 0x55667788, 0x11223344,  //
                                              0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0));

  char text[tManager::kGUIDTextSize];
  tManager::formatGUID(kCarrier, text, status);
  EXPECT_STREQ(text, "0000000a-000b-000c-0001-0203040506ff");
}

TEST_F(SessionTable, AnotherProcessesSessionCountsButIsOutOfReach) {
  tChildProcess owner("holdSession7");
  // The child answers only after its add, so session 7 is in the table before this process adds
  // its own.
  ASSERT_EQ(owner.readLine(), "0");
  add(kCarrier, 8, kBrannetReadOnly, status);
  add(kOtherCarrier, 9, kBrannetReadWrite, status);
  EXPECT_OK(status);

  tStatus2 adding, finding, removing;
  add(kCarrier, 10, kBrannetReadWrite, adding);
  EXPECT_THAT(adding, FailedAt(-225407, "SessionManager", 257));
  EXPECT_EQ(tManager::findSessionObject(7, finding), nullptr);
  EXPECT_THAT(finding, FailedAt(-225406, "SessionManager", 234));
  // The temporary lock lives to the end of the whole statement, so the table is still locked while
  // removeSession runs.
  tManager::removeSession(*tSessionTableLock(removing).table, 7, removing);
  EXPECT_THAT(removing, FailedAt(-225407, "SessionManager", 305));

  // An unload leaves the sessions alone. A stop takes out 8 and 9, which this process added, but
  // not 7 of the living child.
  EXPECT_EQ(handlePackageEvent(kPackageUnload), 0);
  EXPECT_THAT(handles(), testing::ElementsAre(7, 8, 9));
  EXPECT_EQ(handlePackageEvent(kPackageStop), 0);
  EXPECT_THAT(handles(), testing::ElementsAre(7));

  // The killed child cannot take out its record. The next add must drop it, or session 7 would
  // still refuse a second writer on kCarrier.
  owner.kill();
  add(kCarrier, 10, kBrannetReadWrite, status);
  EXPECT_THAT(handles(), testing::ElementsAre(10));
}

// An earlier version wrote its records just so, but knew no byte locks: its sessions, here one of pid 1, count as
// ended for this one.
TEST_F(SessionTable, TakesOverATableThatAnEarlierVersionWrote) {
  tMemBlockReferenceBase earlier;
  earlier.openSharedMemory(kMemoryName, sizeof(tSessionTable), tMemBlockReferenceBase::kCreateNew, status);
  tSessionTable written;
  written.records[0] = {0x77, kCarrier, kBrannetReadWrite, 1, 0x77};
  written.records[2] = {0x99, kOtherCarrier, kBrannetReadOnly, 1, 0x99};
  earlier.write(&written, sizeof written, status);

  add(kCarrier, 8, kBrannetReadWrite, status);
  EXPECT_OK(status);
  // Session 8 gets the first record although a writer of the same carrier stood there, and the
  // third record is freed too, though it belongs to another carrier.
  EXPECT_THAT(image(32), testing::ElementsAre(0, 0, 8, 0, 0xA, 0x000C000B, 0x03020100, 0xFF060504, 1,
                                              nOS::getProcessId(), 8, 0,                       //
                                              0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0,  //
                                              0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0));
}

// So that nobody takes a file system without locks for another writer, whichever of the table's files it refuses.
TEST_F(SessionTable, ALockThatTheSystemRefusesNamesTheFileAndTheSystemsWords) {
  if (!tLockRefusals::kIsThere) GTEST_SKIP() << "no stand-in for a file system that refuses locks";
  const tLockRefusals refusals;
  constexpr char kRecordLocks[] = "RELVOU_TEST_REFUSED_LOCKS";
  constexpr char kFileLocks[] = "RELVOU_TEST_REFUSED_FLOCKS";
  constexpr char kNoLocks[] = "No locks available (errno 37)";
  constexpr char kNoMemory[] = "Cannot allocate memory (errno 12)";
  const struct {
    const char* variable;
    const char* refused;
    const char* code;
    const char* site;
    const char* file;
    const char* words;
  } kCases[] = {
      {kRecordLocks, "37", "-50103", "SessionManager", "qvBrannetConfigSessionLocks.lock", kNoLocks},
      {kRecordLocks, "12", "-50352", "SessionManager", "qvBrannetConfigSessionLocks.lock", kNoMemory},
      {kFileLocks, "qvBrannetConfigSessionInformationMutex.mutex 37", "-50103", "iSync",
       "qvBrannetConfigSessionInformationMutex.mutex", kNoLocks},
      {kFileLocks, "qvBrannetConfigSessionInformationMutex.mutex 12", "-50352", "iSync",
       "qvBrannetConfigSessionInformationMutex.mutex", kNoMemory},
      // The table's gate, and its shared lock, as the table is opened.
      {kFileLocks, "qvBrannetConfigSessionManagerSharedMemory.gate.mutex 37", "-50103", "tMemBlockReferenceBase",
       "qvBrannetConfigSessionManagerSharedMemory.gate.mutex", kNoLocks},
      {kFileLocks, "qvBrannetConfigSessionManagerSharedMemory.memory 37", "-50103", "tMemBlockReferenceBase",
       "qvBrannetConfigSessionManagerSharedMemory.memory", kNoLocks},
      {kFileLocks, "qvBrannetConfigSessionManagerSharedMemory.memory 12", "-50352", "tMemBlockReferenceBase",
       "qvBrannetConfigSessionManagerSharedMemory.memory", kNoMemory},
  };
  for (const auto& [variable, refused, code, site, file, words] : kCases) {
    SCOPED_TRACE(std::string(variable) + ' ' + refused);
    // A new process for each case opens and locks the files from the start, so the refusal meets
    // the first use of each.
    tChildProcess child("addWhereLocksAreRefused", {variable, refused});
    using testing::HasSubstr;
    EXPECT_THAT(child.readLine(), testing::AllOf(HasSubstr(code), HasSubstr(site), HasSubstr(file), HasSubstr(words)));
    // The role returns 0 whether or not its add failed, so this shows only that the child came to
    // its normal end.
    EXPECT_EQ(child.wait(), 0);
  }
  add(kCarrier, 8, kBrannetReadWrite, status);
  EXPECT_OK(status);
}

TEST_F(SessionTable, IsRefusedUnlessLockedAndOpensAgainAfterAFailure) {
  {
    const tScopedVariable unset(nOS::kPlatformDirectoryVariable, nullptr);
    EXPECT_EQ(tManager::lock(status), nullptr);
    status.clear();
    // The failure of lock was cleared first, so the one checked next is that of unlock without a
    // lock held.
    tManager::unlock(status);
    EXPECT_THAT(status, FailedAt(-225400, "SessionManager", 634));
    status.clear();
  }
  // The lock is gone at the end of this statement and only the pointer stays, which is what
  // isOpenAllowed must notice. That there is a table at all shows that the failed attempt above
  // does not prevent a later one.
  tSessionTable* const table = tSessionTableLock(status).table;
  ASSERT_OK(status);
  EXPECT_FALSE(tManager::isOpenAllowed(*table, kCarrier, kBrannetReadOnly, status));
  EXPECT_THAT(status, FailedAt(-225400, "SessionManager", 648));
}

}  // namespace
}  // namespace nQVBRANNET100
