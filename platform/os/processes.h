#pragma once

#include "platform/base/types.h"

namespace nOS {

PLATFORM_API u32 getProcessId();

// True for an id that no process has, and for a process that has ended but that its parent has not collected yet.
// A process that the system will not tell about counts as alive.
PLATFORM_API bool isProcessDead(u32 id);

}  // namespace nOS
