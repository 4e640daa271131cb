#include "platform/os/processes.h"

#include <unistd.h>

namespace nOS {

u32 getProcessId() { return static_cast<u32>(getpid()); }

}  // namespace nOS
