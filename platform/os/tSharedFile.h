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

  // Makes the file at least size bytes long, with zeros where it grows. The file is never mapped: any process that may
  // write it may also cut it short, and a view would then kill whoever touches it.
  bool reserve(std::size_t size);

  // Exactly size bytes at the start of the file. Reading fails when the file is shorter; writing makes it long enough.
  bool read(void* bytes, std::size_t size) const;
  bool write(const void* bytes, std::size_t size);

 private:
  static constexpr std::intptr_t kClosed = -1;

  bool takeLock(tLockKind kind, bool wait);

  std::intptr_t file = kClosed;
};

}  // namespace nOS
