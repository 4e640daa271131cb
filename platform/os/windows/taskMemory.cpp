#include "platform/os/taskMemory.h"

#include <objbase.h>

namespace nOS {

void* allocateTaskMemory(std::size_t size) { return CoTaskMemAlloc(size); }

void freeTaskMemory(void* memory) { CoTaskMemFree(memory); }

}  // namespace nOS
