#include "platform/os/taskMemory.h"

#include <cstdlib>

namespace nOS {

void* allocateTaskMemory(std::size_t size) { return std::malloc(size); }

void freeTaskMemory(void* memory) { std::free(memory); }

}  // namespace nOS
