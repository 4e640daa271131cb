// The way to the store: its two client libraries are found through the registry and loaded at the first use, and
// never unloaded. A lookup that the system cuts short, for want of descriptors or of memory, is tried again at the next
// use (-50353 where descriptors ran out); a lasting miss is kept for the process, and logged once. Safe between
// threads.
#pragma once

#include "common/names.h"
#include "platform/store/vrx.h"

namespace nRELVO100 {

// What vrxInitialize says, until it once succeeds: one that fails is asked again at the next use. 0 after that, and
// where the libraries are not loaded; -50353 where the system had no descriptor left to find or load them.
tVRXResult initializeVRXClient();

// A null system name is the local system. The configuration carries a reference for the caller. Result may be null.
IvrxConfiguration* getVRXConfigurationRaw(u32 flags, const char16_t* systemName, tVRXResult* result);

// After a successful getVRXConfigurationRaw. The first call in the process takes a reference to the local configuration
// that is never released, which keeps the store open between requests.
tVRXResult keepLocalVRXConfiguration();

// All three of the above. A failure of the last two is recorded as its bare HRESULT, and gives null; what
// vrxInitialize says is not recorded, and a failed one is only asked again at the next use.
IvrxConfigurationEZPtr getVRXConfiguration(const char16_t* systemName, u32 flags, tStatus2& status);

}  // namespace nRELVO100
