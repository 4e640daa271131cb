#include <windows.h>

#include "package/tPackageLifecycle.h"

// The run-time start-up calls this after the static initializers, and on detach before the static destructors.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  static constinit nRELVO100::tPackageLifecycle lifecycle(yzMain);
  return lifecycle.enter(static_cast<nRELVO100::tEntryReason>(reason));
}
