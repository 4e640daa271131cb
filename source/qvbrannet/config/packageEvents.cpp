/*
 * Acts on the stop event alone, closing the session manager before the open sessions are
 * destroyed; other events just return the initial status.
 */
#include "qvbrannet/config/packageEvents.h"

#include "platform/diagnostics/diagnostics.h"
#include "qvbrannet/config/tBrannetConfig.h"
#include "qvbrannet/config/tBrannetConfigSessionManager.h"

namespace nQVBRANNET100 {

i32 handlePackageEvent(u32 event) {
  tStatus2 status;
  if (event == kPackageStop) {
    tBrannetConfigSessionManager::close(status);
    tBrannetConfig::destroyOpenSessions();
  }
  return status.getCode();
}

}  // namespace nQVBRANNET100
