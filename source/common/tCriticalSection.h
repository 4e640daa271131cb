#pragma once

#include <mutex>

#include "platform/os/tRecursiveMutex.h"

namespace nRELVO100 {

// The lock of the library's process-wide tables. Held with std::lock_guard.
using tCriticalSection = nOS::tRecursiveMutex;

}  // namespace nRELVO100
