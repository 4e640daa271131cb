// The objects behind the client interfaces, for vrx.dll and the hardware configuration.
#pragma once

#include "platform/store/tURL.h"
#include "platform/store/vrx.h"

namespace nStore {

// Null when the store is missing, damaged or not local.
PLATFORM_API IvrxConfigurationEZPtr openConfiguration(const nQVSTOV100::tURL& url, nQVTRAK100::tStatus2& status);

}  // namespace nStore
