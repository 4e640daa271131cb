/*
 * Tests mutexes, shared memory and the byte locks of a lock file, first between threads and then
 * between processes. A child process takes all three under fixed names and prints a line; the
 * fixture starts it in a temporary platform directory and waits for that line, so its tests begin
 * with the objects held elsewhere. Most then kill the child or change the directory and check who
 * can get at the objects.
 */
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/sync/iSync.h"
#include "platform/sync/lockFiles.h"
#include "platform/sync/tMemBlockReferenceBase.h"
#include "support/status.h"
#include "support/tChildProcess.h"
#include "support/tTemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using nQVTRAK100::tStatus2;

// A new thread is needed because the calling one may own the mutex and would simply get it again.
// When acquire times out, release is given the status that already has the error, and the first
// code, kStatusTimedOut, is the one that comes back.
i32 tryFromAnotherThread(iSync& sync) {
  tStatus2 status;
  std::thread([&] {
    sync.acquire(5, status);
    sync.release(status);
  }).join();
  return status.getCode();
}

TEST(Sync, ExcludesOtherThreadsAndIsReleasedAfterAFailure) {
  tStatus2 status;
  const tSyncHandle sync(syncOpen({}, status));
  {
    const tSyncLock outer(sync.get(), status);
    const tSyncLock again(sync.get(), status);
    EXPECT_EQ(tryFromAnotherThread(*sync), kStatusTimedOut);
    // The locks are destroyed while the status has an error in it and must let go of the mutex all
    // the same, both times, or the next attempt would time out.
    status.setCode(-1);
  }
  EXPECT_EQ(tryFromAnotherThread(*sync), 0);

  status.clear();
  sync->release(status);
  EXPECT_THAT(status, HasCode(kStatusNotLockOwner));
}

// Holds the mutex twice over, the memory, with 42 in it, and byte 7 of the lock file, until it is killed.
CHILD_ROLE(holdMutexAndMemory) {
  tStatus2 status;
  const auto locks = openLockFile("Locks", status);
  if (locks) locks->lockByte(7);
  const tSyncHandle mutex(syncOpen({.name = "Mutex"}, status));
  const tSyncLock outer(mutex.get(), status);
  { const tSyncLock inner(mutex.get(), status); }
  tMemBlockReferenceBase memory;
  memory.openSharedMemory("Memory", sizeof(u32), tMemBlockReferenceBase::kCreateNew, status);
  const u32 value = 42;
  memory.write(&value, sizeof value, status);
  // std::endl flushes, so the parent reads the line while this process stays blocked in
  // std::cin.get() with everything still held.
  std::cout << "holding" << std::endl;
  return std::cin.get();
}

struct NamedObjects : testing::Test {
  // The status is the call's own, so an expected refusal does not stay in the fixture's status,
  // which later reads use.
  i32 openMemory(u32 flags) {
    tStatus2 own;
    memory.openSharedMemory("Memory", sizeof(u32), flags, own);
    return own.getCode();
  }
  u32 memoryValue() {
    u32 value = 0;
    memory.read(&value, sizeof value, status);
    return value;
  }

  // The order of these members matters: the directory exists before the variable names it, the
  // variable is set before the child starts, and readLine holds up the constructor until the child
  // has its objects.
  tTemporaryDirectory directory;
  tScopedVariable variable{nOS::kPlatformDirectoryVariable, directory.path().string().c_str()};
  tChildProcess holder{"holdMutexAndMemory"};
  const std::string holding = holder.readLine();
  tMemBlockReferenceBase memory;
  tStatus2 status;
};

TEST_F(NamedObjects, AKilledHolderLetsAWaitingProcessIn) {
  const tSyncHandle mutex(syncOpen({.name = "Mutex"}, status));
  EXPECT_EQ(tryFromAnotherThread(*mutex), kStatusTimedOut);

  // The waiter may begin before or after the kill; either way it has to get a mutex that its owner
  // never released.
  std::thread waiter([&] { const tSyncLock lock(mutex.get(), status); });
  holder.kill();
  waiter.join();
  EXPECT_OK(status);
}

TEST_F(NamedObjects, MemoryLastsAsLongAsItsLastUser) {
  EXPECT_EQ(openMemory(tMemBlockReferenceBase::kCreateNew), kStatusAlreadyExists);
  ASSERT_EQ(openMemory(tMemBlockReferenceBase::kOpenExisting), 0);
  holder.kill();
  // This process still has the memory open, so the 42 outlives the child. Once it closes it too,
  // the name is free again and new memory starts at 0.
  EXPECT_EQ(memoryValue(), 42u);

  memory.closeSharedMemory();
  EXPECT_EQ(openMemory(tMemBlockReferenceBase::kOpenExisting), kStatusNoSuchMemory);
  ASSERT_EQ(openMemory(tMemBlockReferenceBase::kCreateNew), 0);
  EXPECT_EQ(memoryValue(), 0u);
}

TEST_F(NamedObjects, AByteIsHeldUntilItsHolderEnds) {
  using enum nOS::tSharedFile::tByteLock;
  const auto locks = openLockFile("Locks", status);
  ASSERT_OK(status);
  EXPECT_EQ(locks->testByte(7), kHeldElsewhere);
  EXPECT_EQ(locks->lockByte(7), kHeldElsewhere);
  EXPECT_EQ(locks->testByte(8), kDone);
  // An offset of 2 to the 40th does not fit in 32 bits, and shortening it would turn it into byte
  // 0.
  EXPECT_EQ(locks->testByte(u64{1} << 40), kDone);

  holder.kill();
  EXPECT_EQ(locks->testByte(7), kDone);
  EXPECT_EQ(locks->lockByte(u64{1} << 40), kDone);
  locks->unlockByte(u64{1} << 40);
}

TEST_F(NamedObjects, ACopyOfMemoryWhoseFileIsCutIsAFailure) {
  ASSERT_EQ(openMemory(tMemBlockReferenceBase::kOpenExisting), 0);
  u32 value = 0;
  memory.read(&value, sizeof value, status);
  EXPECT_EQ(value, 42u);

  std::error_code refused;  // as Windows may, while another process has the file open
  // Two bytes are fewer than the four of a u32, so the next read reaches past the end of the file.
  fs::resize_file(directory.path() / "run" / "Memory.memory", 2, refused);
  memory.read(&value, sizeof value, status);
  EXPECT_THAT(status, HasCode(refused ? kStatusSuccess : kStatusSharedMemoryCut));
  status.clear();
  value = 43;
  memory.write(&value, sizeof value, status);
  // The failed copy must not spoil the memory: writing and reading work again whether or not the
  // file was cut.
  EXPECT_EQ(memoryValue(), 43u);
  EXPECT_OK(status);
}

TEST_F(NamedObjects, NamesAreScopedToThePlatformDirectory) {
  const tScopedVariable respelled(nOS::kPlatformDirectoryVariable, (directory.path() / "run" / "..").string().c_str());
  // The temporary handle lives to the end of the whole expression, so the mutex stays open while
  // the other thread tries it.
  EXPECT_EQ(tryFromAnotherThread(*tSyncHandle(syncOpen({.name = "Mutex"}, status))), kStatusTimedOut);
  EXPECT_EQ(openMemory(tMemBlockReferenceBase::kCreateNew), kStatusAlreadyExists);

  const tTemporaryDirectory other;
  const tScopedVariable moved(nOS::kPlatformDirectoryVariable, other.path().string().c_str());
  EXPECT_EQ(tryFromAnotherThread(*tSyncHandle(syncOpen({.name = "Mutex"}, status))), 0);
  EXPECT_EQ(openMemory(tMemBlockReferenceBase::kCreateNew), 0);
  memory.closeSharedMemory();

  for (const char* const value : {static_cast<const char*>(nullptr), ""}) {
    const tScopedVariable unset(nOS::kPlatformDirectoryVariable, value);
    EXPECT_EQ(openMemory(tMemBlockReferenceBase::kCreateNew), kStatusNoPlatformDirectory);
    tStatus2 own;
    syncClose(syncOpen({.name = "Mutex"}, own));
    EXPECT_EQ(own.getCode(), kStatusNoPlatformDirectory);
  }
  // With no directory in front, the name of the memory's file would lead to the root of the file
  // system, where nothing may have been created.
  EXPECT_FALSE(std::filesystem::exists("/run/Memory.memory"));
}

}  // namespace
