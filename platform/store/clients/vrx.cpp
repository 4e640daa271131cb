// The entries of vrx.dll.
#include "platform/status/guarded.h"
#include "platform/store/vrxObjects.h"

extern "C" {

RELVOU_EXPORT tVRXInitialize vrxInitialize;
RELVOU_EXPORT tVRXFinalize vrxFinalize;
RELVOU_EXPORT tVRXGetConfiguration vrxGetConfiguration;
RELVOU_EXPORT tVRXGetConfigurationEx vrxGetConfigurationEx;

// The store is a file, so there is no server to connect to or to leave.
tVRXResult vrxInitialize(u32 flags) { return flags == 0 ? kVRXOk : kVRXInvalidArgument; }
tVRXResult vrxFinalize() { return kVRXOk; }

tVRXResult vrxGetConfiguration(const char16_t* system, u32, IvrxConfiguration** configuration) {
  if (!configuration) return kVRXInvalidArgument;
  nQVTRAK100::tStatus2 status;
  *configuration = guarded(status, [&] {
    return nStore::openConfiguration(nQVSTOV100::tURL(system ? system : u"", status), status).detach();
  });
  return status.getCode();
}

// The local store is never waited for.
tVRXResult vrxGetConfigurationEx(const char16_t* system, u32 flags, u32, IvrxConfiguration** configuration) {
  return vrxGetConfiguration(system, flags, configuration);
}
}
