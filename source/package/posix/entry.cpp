#include "package/tPackageLifecycle.h"

namespace {

using nRELVO100::tEntryReason;

bool DllMain(tEntryReason reason) {
  static constinit nRELVO100::tPackageLifecycle lifecycle(yzMain);
  return lifecycle.enter(reason);
}

// Stands in for the Windows loader. This file is linked last, so its object is built after all others at namespace
// scope and destroyed before them. A function's static object that is first used later is gone before the detach.
//
// Nothing can make dlopen fail from here, so a failed attach only leaves its log entry.
const struct tLoader {
  tLoader() { DllMain(tEntryReason::kProcessAttach); }
  ~tLoader() { DllMain(tEntryReason::kProcessDetach); }
} loader;

}  // namespace
