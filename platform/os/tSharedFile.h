#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"
#include "platform/os/files.h"

namespace nOS {

// A file through which processes lock each other out and share memory. The lock belongs to this object, not to a
// thread, and the system drops it when the process ends, however that happens. A child that fork makes closes its
// copies of all of these files as it starts, which leaves the parent's locks as they are: the child's objects are then
// closed, and never keep a lock of the parent's, nor share one with it.
class PLATFORM_API tSharedFile {
 public:
  enum class tLockKind { kShared, kExclusive };
  enum class tByteLock {
    kDone,           // the byte was taken, or is free
    kHeldElsewhere,  // another process holds the byte
    kNoMemory,       // the system has no memory or no lock left for it
    kFailed,         // the system cannot say, for another reason
  };

  // Creates the folder and the file where they are missing, as openSharedFolder and openOwnFileIn do, and opens nothing
  // that they refuse. The other operations need isOpen. May throw std::bad_alloc.
  tSharedFile(const std::string& folder, const std::string& name);
  tSharedFile(const tSharedFile&) = delete;
  tSharedFile& operator=(const tSharedFile&) = delete;
  ~tSharedFile();

  bool isOpen() const { return file != kClosed; }

  // Whether the file, once open, is no longer this object's: the process closed its descriptor behind its back, as a
  // daemon closes every descriptor that it does not know, and the number may now be another file's. Its locks are then
  // gone, and every operation fails or does nothing, so that nothing reaches the other file; not even the destructor
  // closes the number. Always false on Windows, where nothing closes handles by number.
  bool isLost() const;

  // Why the file is not open, and whether that is about the folder or the file; kOpened for an open one.
  const tOpenFailure& openFailure() const { return failure; }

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

  // Exclusive locks on single bytes, at any offset, without waiting; apart from the lock above. They belong to this
  // process, not to a thread: no child inherits them, and the system drops them when the process ends. On POSIX,
  // closing any other descriptor of the file in this process drops them all, so a file that is locked by bytes is to be
  // opened once in a process, and by nothing else. Taking a byte that this process holds already succeeds on POSIX and
  // is kHeldElsewhere on Windows: callers know their own bytes.
  tByteLock lockByte(u64 offset);
  void unlockByte(u64 offset);

  // Whether another process holds the byte: kDone when none does. Only for a byte that this process does not hold.
  tByteLock testByte(u64 offset);

  // Where the system refused the last lock, byte lock or test for a reason of its own (kNoMemory, kFailed, or a lock
  // that gave false without another holder): what that came to, kNoMemory or kFailed, and the system's own words and
  // number for it, for a failure to name. The second may throw std::bad_alloc.
  tByteLock lockFailure() const { return refusal; }
  std::string describeLockFailure() const;

 private:
  static constexpr std::intptr_t kClosed = -1;

  // Keeps the process's open files in a list, for the child that fork makes. Nothing on Windows.
  class PLATFORM_API tForkLink {
   public:
    explicit tForkLink(tSharedFile& owner);
    tForkLink(const tForkLink&) = delete;
    tForkLink& operator=(const tForkLink&) = delete;
    ~tForkLink();

    // Closes the owner's file so that no fork can come between the close and the list.
    void closeFile() noexcept;

   private:
    static void closeInherited() noexcept;
    static tForkLink* first;
    static const int handlers;  // with the system, on POSIX

    tSharedFile& owner;
    tForkLink* previous = nullptr;
    tForkLink* next = nullptr;
  };

  bool takeLock(tLockKind kind, bool wait);
  tByteLock describeFailure(int error);  // keeps the error for describeLockFailure

  std::intptr_t file = kClosed;
  u64 device = 0;  // on POSIX, what the descriptor named when it was opened
  u64 node = 0;
  tOpenFailure failure;
  int lockError = 0;  // errno on POSIX, GetLastError's on Windows
  tByteLock refusal = tByteLock::kFailed;
  tForkLink link{*this};
};

}  // namespace nOS
