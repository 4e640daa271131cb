#pragma once

#include <windows.h>

#include <new>

namespace nOS {

// After a system call that failed: throws std::bad_alloc if it ran out of memory.
inline void throwIfLastErrorIsOutOfMemory() {
  const DWORD error = GetLastError();
  if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) throw std::bad_alloc();
}

}  // namespace nOS
