// Memory that one library allocates and another frees: COM task memory on Windows.
#pragma once

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

#include "platform/base/types.h"

namespace nOS {

// Null when there is none left.
PLATFORM_API void* allocateTaskMemory(std::size_t size);

// Accepts null.
PLATFORM_API void freeTaskMemory(void* memory);

struct tTaskMemoryFreer {
  void operator()(void* memory) const { freeTaskMemory(memory); }
};
using tTaskText = std::unique_ptr<char16_t[], tTaskMemoryFreer>;

// With a terminator. May throw std::bad_alloc.
inline tTaskText copyToTaskMemory(std::u16string_view text) {
  tTaskText copy(static_cast<char16_t*>(allocateTaskMemory((text.size() + 1) * sizeof(char16_t))));
  if (!copy) throw std::bad_alloc();
  *std::copy(text.begin(), text.end(), copy.get()) = 0;
  return copy;
}

}  // namespace nOS
