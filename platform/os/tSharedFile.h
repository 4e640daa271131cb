#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"
#include "platform/os/files.h"

namespace nOS {

// A file through which processes lock each other out and share memory. The lock belongs to this object, not to a
// thread, and the system drops it when the process ends, however that happens.
class PLATFORM_API tSharedFile {
 public:
  enum class tLockKind { kShared, kExclusive };

  // Creates the folder and the file where they are missing, as openSharedFolder and openOwnFileIn do, and opens nothing
  // that they refuse. The other operations need isOpen. May throw std::bad_alloc.
  tSharedFile(const std::string& folder, const std::string& name);
  tSharedFile(const tSharedFile&) = delete;
  tSharedFile& operator=(const tSharedFile&) = delete;
  ~tSharedFile();

  bool isOpen() const { return file != kClosed; }

  // Why the file is not open, and whether that is about the folder or the file; kOpened for an open one.
  const tOpenFailure& openFailure() const { return failure; }

  // Only for an object that holds no lock.
  bool lock(tLockKind kind) { return takeLock(kind, true); }
  bool tryLock(tLockKind kind) { return takeLock(kind, false); }
  void unlock();

  // Maps the start of the file, which grows if it is shorter, until this object goes. Once only; null on a failure.
  // On Windows, a name makes it a named file mapping, scoped to this file. On POSIX, a process that may write the file
  // may also cut it short, and the view then kills whoever touches it: memory that other accounts may write is read
  // and written with the two operations below instead.
  void* map(std::size_t size, const char* name = nullptr);

  // Exactly size bytes at the start of the file. Reading fails when the file is shorter; writing makes it long enough.
  bool read(void* bytes, std::size_t size) const;
  bool write(const void* bytes, std::size_t size);

 private:
  static constexpr std::intptr_t kClosed = -1;

  bool takeLock(tLockKind kind, bool wait);

  std::intptr_t file = kClosed;
  tOpenFailure failure;
  void* view = nullptr;
  std::uintptr_t mapping = 0;  // what ending the view takes: its size on POSIX, a handle on Windows
};

}  // namespace nOS
