// The platform's sync objects: mutexes that their holder may take again.
#pragma once

#include <memory>

#include "platform/status/tStatus2.h"

class PLATFORM_API iSync {
 public:
  static constexpr u32 kMutex = 1;
  static constexpr u32 kWaitForever = 0xFFFFFFFF;

  // Objects of one name are one mutex for all processes of a platform directory, and a holder that is killed lets go
  // of it. A thread may take it again only through the object that it holds it by.
  struct tParam {
    u32 kind = kMutex;
    u32 flags = 0;
    const char* name = nullptr;
  };

  // Both do nothing after a failure, so a release that must happen needs a status of its own: see tSyncLock.
  virtual void acquire(u32 timeoutInMilliseconds, nQVTRAK100::tStatus2& status) = 0;
  virtual void release(nQVTRAK100::tStatus2& status) = 0;
  virtual ~iSync() = default;
};

// Null on a failure. The object is closed with syncClose, which accepts null.
PLATFORM_API iSync* syncOpen(const iSync::tParam& parameters, nQVTRAK100::tStatus2& status);
PLATFORM_API void syncClose(iSync* sync);

struct tSyncCloser {
  void operator()(iSync* sync) const { syncClose(sync); }
};
using tSyncHandle = std::unique_ptr<iSync, tSyncCloser>;

// Holds a sync object for a scope, if the status is good after the constructor. A failed release is merged into it.
class PLATFORM_API tSyncLock {
 public:
  tSyncLock(iSync* sync, nQVTRAK100::tStatus2& status);
  tSyncLock(const tSyncLock&) = delete;
  tSyncLock& operator=(const tSyncLock&) = delete;
  ~tSyncLock();

 private:
  iSync* held = nullptr;
  nQVTRAK100::tStatus2& status;
};
