#include "platform/sync/iSync.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/namedMutexes.h"
#include "platform/os/tRecursiveMutex.h"
#include "platform/status/guarded.h"
#include "platform/sync/namedObjects.h"

using nQVTRAK100::tStatus2;

namespace {

// One mutex keeps other threads out and, where there is a name, a second one other processes.
class tMutex : public iSync {
 public:
  explicit tMutex(std::unique_ptr<nOS::iNamedMutex> named) : named(std::move(named)) {}

  void acquire(u32 timeoutInMilliseconds, tStatus2& status) override {
    if (status.isFatal()) return;
    const bool forever = timeoutInMilliseconds == kWaitForever;
    if (!(forever ? lock() : lockWithin(timeoutInMilliseconds))) {
      return forever ? recordRefusal(status) : status.setCode(kStatusTimedOut);
    }
    owner = std::this_thread::get_id();
    ++depth;
  }

  void release(tStatus2& status) override {
    if (status.isFatal()) return;
    if (owner != std::this_thread::get_id()) return status.setCode(kStatusNotLockOwner);
    if (--depth == 0) {
      owner = std::thread::id();
      if (named) named->unlock();
    }
    mutex.unlock();
  }

 private:
  bool lock() {
    mutex.lock();
    return addNamedLock(&nOS::iNamedMutex::lock);
  }

  bool tryLock() { return mutex.try_lock() && addNamedLock(&nOS::iNamedMutex::tryLock); }

  // Neither a critical section nor a file lock has a timed wait.
  bool lockWithin(u32 milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!tryLock()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A wait without end fails only where the system refuses the named mutex, as a file system without locks does: what
  // it ran out of, or else what it refused and its words. Nothing of it is kept, and the next acquire asks again.
  void recordRefusal(tStatus2& status) const {
    if (!named) return status.setCode(kStatusNamedObjectUnavailable);
    recordLockRefusal(*named, {"iSync", 25}, status);
  }

  // With the mutex held, which is given back when the named one cannot be had.
  bool addNamedLock(bool (nOS::iNamedMutex::*take)()) {
    if (!named || depth > 0 || (*named.*take)()) return true;
    mutex.unlock();
    return false;
  }

  const std::unique_ptr<nOS::iNamedMutex> named;
  nOS::tRecursiveMutex mutex;
  std::atomic<std::thread::id> owner;
  u32 depth = 0;
};

}  // namespace

iSync* syncOpen(const iSync::tParam& parameters, tStatus2& status) {
  const auto open = [&](const std::string& folder, nOS::tOpenFailure& failure) {
    return nOS::openNamedMutex(folder, parameters.name, &failure);
  };
  auto named = parameters.name ? openNamedObject(status, open) : nullptr;
  return guarded(status, [&]() -> iSync* { return new tMutex(std::move(named)); });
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
