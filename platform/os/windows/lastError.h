#pragma once

#include <windows.h>

#include <new>
#include <string>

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

// A question about an open handle that the system could not answer: for want of handles or memory, as Wine cannot ask
// without a descriptor of its own, what it ran out of; else the question is denied.
inline tOpenOutcome unansweredOutcomeOf(DWORD error) {
  const tOpenOutcome outcome = openOutcomeOf(error);
  return outcome == tOpenOutcome::kExhausted || outcome == tOpenOutcome::kOutOfMemory ? outcome : tOpenOutcome::kDenied;
}

// The system's own words for an error, and its number, for a failure to name. May throw std::bad_alloc.
inline std::string describeError(DWORD error) {
  char text[256] = "";
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text, nullptr);
  std::string words(text, length);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) words.pop_back();
  return (words.empty() ? "the system refused it" : words) + " (error " + std::to_string(error) + ")";
}

}  // namespace nOS
