#include "platform/os/processes.h"

#include <windows.h>

namespace nOS {

u32 getProcessId() { return GetCurrentProcessId(); }

}  // namespace nOS
