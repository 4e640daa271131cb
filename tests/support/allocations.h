// The test programs replace operator new to count allocations and make them fail. On Windows that reaches only the
// code linked into the program, not its DLLs.
#pragma once

#include <cstddef>

// Watches the calling thread's allocations while it lives.
class tAllocationWatch {
 public:
  // The failing-th allocation throws std::bad_alloc; with 0, none does.
  explicit tAllocationWatch(std::size_t failing = 0);
  tAllocationWatch(const tAllocationWatch&) = delete;
  tAllocationWatch& operator=(const tAllocationWatch&) = delete;
  ~tAllocationWatch();

  bool hasFailed() const { return failing != 0 && count >= failing; }

  const std::size_t failing;
  std::size_t count = 0;
  std::size_t largest = 0;
};
