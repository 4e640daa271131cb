#pragma once

#include <windows.h>

#include <new>

#include "platform/os/files.h"

namespace nOS {

// After a system call that failed: throws std::bad_alloc if it ran out of memory.
inline void throwIfLastErrorIsOutOfMemory() {
  const DWORD error = GetLastError();
  if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) throw std::bad_alloc();
}

// What a failed open, or a failure to make a named object, comes to.
inline tOpenOutcome openOutcomeOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return tOpenOutcome::kMissing;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return tOpenOutcome::kOutOfMemory;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NO_SYSTEM_RESOURCES: return tOpenOutcome::kExhausted;
    case ERROR_CANT_ACCESS_FILE: return tOpenOutcome::kRefused;  // a reparse point that cannot be opened as itself
    default: return tOpenOutcome::kDenied;
  }
}

}  // namespace nOS
