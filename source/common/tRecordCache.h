#pragma once

#include <map>

#include "common/status.h"
#include "platform/sync/iSync.h"

namespace nRELVO100 {

// Records by product id, each built on first use and then kept, unchanged and in place, as long as the cache lives.
// Any thread may use it.
template <typename tRecord>
class tRecordCache {
 public:
  tRecordCache() noexcept {
    tStatus2 ignored;
    mutex.reset(syncOpen({iSync::kMutex}, ignored));
  }

  // Null on a failure. A record whose build failed is not kept, so the next request builds it again.
  template <typename tBuild>
  const tRecord* findOrBuild(u32 productId, tBuild build, tStatus2& status) {
    return guarded(status, [&]() -> const tRecord* {
      tStatus2 lockStatus;  // A lock that cannot be had does not stop the lookup.
      const tSyncLock lock(mutex.get(), lockStatus);
      if (const auto found = records.find(productId); found != records.end()) return &found->second;

      const tRecord record = build(productId, status);
      return status.isFatal() ? nullptr : &records.emplace(productId, record).first->second;
    });
  }

 private:
  std::map<u32, tRecord> records;
  tSyncHandle mutex;
};

}  // namespace nRELVO100
