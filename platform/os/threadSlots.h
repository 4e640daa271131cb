// The system's thread-local slots. Each holds one pointer for every thread, null at first.
#pragma once

#include "platform/base/types.h"

namespace nOS {

inline constexpr u32 kNoThreadSlot = 0xFFFFFFFF;

// kNoThreadSlot when the system has none left.
PLATFORM_API u32 allocateThreadSlot();
PLATFORM_API void freeThreadSlot(u32 slot);

PLATFORM_API void* getThreadSlot(u32 slot);
PLATFORM_API void setThreadSlot(u32 slot, void* value);

}  // namespace nOS
