#include "platform/os/tRecursiveMutex.h"

#include <windows.h>

namespace nOS {

tRecursiveMutex::tRecursiveMutex() noexcept { InitializeCriticalSection(as<CRITICAL_SECTION>()); }
tRecursiveMutex::~tRecursiveMutex() { DeleteCriticalSection(as<CRITICAL_SECTION>()); }
void tRecursiveMutex::lock() noexcept { EnterCriticalSection(as<CRITICAL_SECTION>()); }
bool tRecursiveMutex::try_lock() noexcept { return TryEnterCriticalSection(as<CRITICAL_SECTION>()); }
void tRecursiveMutex::unlock() noexcept { LeaveCriticalSection(as<CRITICAL_SECTION>()); }

}  // namespace nOS
