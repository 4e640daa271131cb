#include "platform/sync/iSync.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/tRecursiveMutex.h"
#include "platform/status/guarded.h"
#include "platform/sync/namedFiles.h"

using nQVTRAK100::tStatus2;

namespace {

// A named mutex has a file too, whose lock keeps other processes out and ends with a holder that is killed.
class tMutex : public iSync {
 public:
  explicit tMutex(std::unique_ptr<nOS::tSharedFile> file) : file(std::move(file)) {}

  void acquire(u32 timeoutInMilliseconds, tStatus2& status) override {
    if (status.isFatal()) return;
    const bool forever = timeoutInMilliseconds == kWaitForever;
    if (!(forever ? lock() : lockWithin(timeoutInMilliseconds))) {
      return status.setCode(forever ? kStatusNamedObjectUnavailable : kStatusTimedOut);
    }
    owner = std::this_thread::get_id();
    ++depth;
  }

  void release(tStatus2& status) override {
    if (status.isFatal()) return;
    if (owner != std::this_thread::get_id()) return status.setCode(kStatusNotLockOwner);
    if (--depth == 0) {
      owner = std::thread::id();
      if (file) file->unlock();
    }
    mutex.unlock();
  }

 private:
  static constexpr auto kExclusive = nOS::tSharedFile::tLockKind::kExclusive;

  bool lock() {
    mutex.lock();
    return addFileLock([&] { return file->lock(kExclusive); });
  }

  bool tryLock() {
    return mutex.try_lock() && addFileLock([&] { return file->tryLock(kExclusive); });
  }

  // Neither a critical section nor a file lock has a timed wait.
  bool lockWithin(u32 milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!tryLock()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // With the mutex held, which is given back when the file's lock cannot be had.
  template <typename tLockFile>
  bool addFileLock(tLockFile lockFile) {
    if (!file || depth > 0 || lockFile()) return true;
    mutex.unlock();
    return false;
  }

  const std::unique_ptr<nOS::tSharedFile> file;
  nOS::tRecursiveMutex mutex;
  std::atomic<std::thread::id> owner;
  u32 depth = 0;
};

}  // namespace

iSync* syncOpen(const iSync::tParam& parameters, tStatus2& status) {
  auto file = parameters.name ? openNamedFile(parameters.name, ".mutex", status) : nullptr;
  return guarded(status, [&]() -> iSync* { return new tMutex(std::move(file)); });
}

void syncClose(iSync* sync) { delete sync; }

tSyncLock::tSyncLock(iSync* sync, tStatus2& status) : status(status) {
  if (!sync) {
    status.setCode(kStatusBadPointer);
    return;
  }
  sync->acquire(iSync::kWaitForever, status);
  if (status.isNotFatal()) held = sync;
}

tSyncLock::~tSyncLock() {
  if (held) withOwnStatus(status, [&](tStatus2& own) { held->release(own); });
}
