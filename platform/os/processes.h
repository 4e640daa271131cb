#pragma once

#include "platform/base/types.h"

namespace nOS {

PLATFORM_API u32 getProcessId();

// An id says nothing of whether its process lives: the system hands ids out again. See platform/sync/tLifeMark.h.

}  // namespace nOS
