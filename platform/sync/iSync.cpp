#include "platform/sync/iSync.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/tRecursiveMutex.h"
#include "platform/status/guarded.h"

using nQVTRAK100::tStatus2;

namespace {

class tUnnamedMutex : public iSync {
 public:
  void acquire(u32 timeoutInMilliseconds, tStatus2& status) override {
    if (status.isFatal()) return;
    if (!lockWithin(timeoutInMilliseconds)) return status.setCode(kStatusTimedOut);
    owner = std::this_thread::get_id();
    ++depth;
  }

  void release(tStatus2& status) override {
    if (status.isFatal()) return;
    if (owner != std::this_thread::get_id()) return status.setCode(kStatusNotLockOwner);
    if (--depth == 0) owner = std::thread::id();
    mutex.unlock();
  }

 private:
  // A critical section has no timed wait.
  bool lockWithin(u32 milliseconds) {
    if (milliseconds == kWaitForever) {
      mutex.lock();
      return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!mutex.try_lock()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  nOS::tRecursiveMutex mutex;
  std::atomic<std::thread::id> owner;
  u32 depth = 0;
};

}  // namespace

iSync* syncOpen(const iSync::tParam&, tStatus2& status) {
  return guarded(status, []() -> iSync* { return new tUnnamedMutex; });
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
