#pragma once

#include "platform/base/types.h"

namespace nOS {

// A lock between the threads of one process, which its holder may take again. Fits std::lock_guard, and takes no
// memory from the heap.
class PLATFORM_API tRecursiveMutex {
 public:
  tRecursiveMutex() noexcept;
  tRecursiveMutex(const tRecursiveMutex&) = delete;
  tRecursiveMutex& operator=(const tRecursiveMutex&) = delete;
  ~tRecursiveMutex();

  void lock() noexcept;
  bool try_lock() noexcept;
  void unlock() noexcept;

 private:
  template <typename tNative>
  tNative* as() noexcept {
    static_assert(sizeof(tNative) <= sizeof storage);
    return reinterpret_cast<tNative*>(storage);
  }

  alignas(std::max_align_t) std::byte storage[64];
};

}  // namespace nOS
