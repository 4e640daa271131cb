#include "platform/os/processes.h"

#include <windows.h>

namespace nOS {

u32 getProcessId() { return GetCurrentProcessId(); }

u64 getProcessIncarnation() { return 0; }

tForkGate::tForkGate() noexcept = default;
tForkGate::~tForkGate() = default;

}  // namespace nOS
