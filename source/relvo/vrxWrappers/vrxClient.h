// The way to the store: its two client libraries are found through the registry and loaded at the first use. That is
// tried once in a process, and they are never unloaded. Safe between threads.
#pragma once

#include "common/names.h"
#include "platform/store/vrx.h"

namespace nRELVO100 {

// What vrxInitialize said, the first time; 0 after that.
tVRXResult initializeVRXClient();

// A null system name is the local system. The configuration carries a reference for the caller. Result may be null.
IvrxConfiguration* getVRXConfigurationRaw(u32 flags, const char16_t* systemName, tVRXResult* result);

// After a successful getVRXConfigurationRaw. The first call in the process takes a reference to the local configuration
// that is never released, which keeps the store open between requests.
tVRXResult keepLocalVRXConfiguration();

// All three of the above. A failure is recorded as its bare HRESULT, and gives null.
IvrxConfigurationEZPtr getVRXConfiguration(const char16_t* systemName, u32 flags, tStatus2& status);

}  // namespace nRELVO100
