#include <thread>

#include "platform/sync/iSync.h"
#include "support/status.h"

namespace {

using nQVTRAK100::tStatus2;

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
    status.setCode(-1);
  }
  EXPECT_EQ(tryFromAnotherThread(*sync), 0);

  status.clear();
  sync->release(status);
  EXPECT_THAT(status, HasCode(kStatusNotLockOwner));
}

}  // namespace
