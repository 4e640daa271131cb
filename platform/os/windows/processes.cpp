#include "platform/os/processes.h"

#include <windows.h>

namespace nOS {

u32 getProcessId() { return GetCurrentProcessId(); }

u64 getProcessIncarnation() { return 0; }

tForkHold::tForkHold(void (*before)(), void (*inParent)(), void (*inChild)())
    : before(before), inParent(inParent), inChild(inChild) {}
tForkHold::~tForkHold() = default;

}  // namespace nOS
