#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"

namespace nOS {

// A file through which processes lock each other out and share memory. The lock belongs to this object, not to a
// thread, and the system drops it when the process ends, however that happens.
class PLATFORM_API tSharedFile {
 public:
  enum class tLockKind { kShared, kExclusive };

  // Creates the folder and the file where they are missing, as makeSharedFolder and openOwnFile do, and opens nothing
  // that they refuse. The other operations need isOpen.
  tSharedFile(const std::string& folder, const std::string& name);
  tSharedFile(const tSharedFile&) = delete;
  tSharedFile& operator=(const tSharedFile&) = delete;
  ~tSharedFile();

  bool isOpen() const { return file != kClosed; }

  // Only for an object that holds no lock.
  bool lock(tLockKind kind) { return takeLock(kind, true); }
  bool tryLock(tLockKind kind) { return takeLock(kind, false); }
  void unlock();

  // Maps the start of the file, which grows if it is shorter, until this object goes. Once only; null on a failure.
  // On Windows, a name makes it a named file mapping, scoped to this file.
  void* map(std::size_t size, const char* name = nullptr);

 private:
  static constexpr std::intptr_t kClosed = -1;

  bool takeLock(tLockKind kind, bool wait);

  std::intptr_t file = kClosed;
  void* view = nullptr;
  std::uintptr_t mapping = 0;  // what ending the view takes: its size on POSIX, a handle on Windows
};

}  // namespace nOS
