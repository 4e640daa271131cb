#pragma once

#include <atomic>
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
    kNoHandles,      // the system has no descriptor or handle left for the process, as Wine says for want of handles
    kFailed,         // the system cannot say, for another reason
  };

  // Creates the folder and the file where they are missing, as openSharedFolder and openOwnFileIn do, and opens nothing
  // that they refuse, nor anything while the system refuses the fork handlers below (kOutOfMemory). The other
  // operations need isOpen. May throw std::bad_alloc.
  tSharedFile(const std::string& folder, const std::string& name);
  tSharedFile(const tSharedFile&) = delete;
  tSharedFile& operator=(const tSharedFile&) = delete;
  ~tSharedFile();

  bool isOpen() const { return file != kClosed; }

  // Registers with the system, unless that is done, what a fork does to these files and to the library's calls (see
  // tForkGate), and says whether it is done. The platform asks as it loads; the system may refuse for want of memory,
  // and each new object and each call asks again, since a file opened without them would be shared with the next
  // child. Always true where there is no fork.
  static bool registerForkHandlers() noexcept;

  // Whether the file, once open, is no longer this object's: the process closed its descriptor or handle behind its
  // back, as a daemon closes every descriptor that it does not know or a double CloseHandle does, and the number may
  // now be another file's. Its locks are then gone, and every operation fails or does nothing, so that nothing reaches
  // the other file; not even the destructor closes the number. Once lost, a file stays lost. On Windows, where a handle
  // cannot be asked for want of handles or memory (Wine asks with a descriptor of its own), it is true for that call
  // alone, so that the operations fail, but the file is not lost for that: the next call asks again.
  bool isLost() const;

  // Whether the file is no longer the one that its name leads to, so that another process that opens the name locks
  // another file: lost, or the name in the folder, or the folder's path, leads elsewhere or nowhere (a removal, a
  // rename, a file or folder put in its place). On POSIX, which lets anyone who may write the folder do that, a holder
  // asks before it acts under its lock, and stops acting when it is true. On Windows the file and its folder are held
  // so that neither can be renamed or removed while the object lives, but the folders above them, the platform
  // directory among them, can be: there it is lost, or the folder's path leads elsewhere or nowhere. Where the system
  // cannot say, it is true: doubt never lets a holder act beside another.
  bool isMoved() const { return findPlace() != tPlace::kInPlace; }

  // What isMoved asks, with the system's doubt told apart: kMoved only where the file is lost, or a name leads to
  // another file or folder, or to none (it is gone, or a step of its path is no folder). Where the system refuses the
  // question, it says what it ran out of, or kCannotTell for another refusal, such as a right; nothing of that is kept,
  // and the next question asks again. describePlaceFailure gives the system's words and number for the last such
  // answer, and may throw std::bad_alloc.
  enum class tPlace { kInPlace, kMoved, kNoHandles, kNoMemory, kCannotTell };
  tPlace findPlace() const;
  std::string describePlaceFailure() const;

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

  // As read, without first asking whether the descriptor or handle is still this object's, which takes a system call
  // of its own; a file known to be lost reads nothing. Only for a caller that asks isMoved at a pace of its own, and
  // to whom what another file holds at its start is harmless, as it is to a number that is only compared: a descriptor
  // that the process closed behind this object's back reads nothing, or the first bytes of whatever has its number
  // now, without moving its offset. On Windows, where that number may be a pipe's, whose read would wait, it reads only
  // while the handle names this file.
  bool readUnchecked(void* bytes, std::size_t size) const;

  // Where the last reserve or write failed: the system's own words and number for it, such as those of a full disk.
  // May throw std::bad_alloc.
  std::string describeWriteFailure() const;

  // Exclusive locks on single bytes, at any offset, without waiting; apart from the lock above. They belong to this
  // object's descriptor or handle, not to a thread nor to the process: no child keeps them (a child of fork closes its
  // copies as it starts, and an exec closes them; only a child that the system makes without the fork handlers, as a
  // raw clone does, shares them until it execs or ends), the system drops them when the process ends, and another
  // object of the same file, in this process or another, is another holder. So no other descriptor of the file that
  // the process opens and closes drops them, and neither does a second copy of the library. (A POSIX system without
  // open file description locks has only the process's record locks, which any close of the file in the process
  // drops: docs/files.md says what a program must then not do.) Taking a byte that this object holds already succeeds
  // on POSIX and is kHeldElsewhere on Windows: callers know their own bytes.
  tByteLock lockByte(u64 offset);
  void unlockByte(u64 offset);

  // Whether another holder, in another process or this one, holds the byte: kDone when none does. Only for a byte that
  // this object does not hold.
  tByteLock testByte(u64 offset);

  // Where the system refused the last lock, byte lock or test for a reason of its own (kNoMemory, kNoHandles, kFailed,
  // or a lock that gave false without another holder): what that came to, kNoMemory, kNoHandles or kFailed, and the
  // system's own words and number for it, for a failure to name. The second may throw std::bad_alloc.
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

    static bool registerHandlers() noexcept;  // with the system, on POSIX

   private:
    static void closeInherited() noexcept;
    static tForkLink* first;

    tSharedFile& owner;
    tForkLink* previous = nullptr;
    tForkLink* next = nullptr;
  };

  bool takeLock(tLockKind kind, bool wait);
  tPlace placeOnFailure(int error) const;  // keeps the error for describePlaceFailure
  tPlace findHandles() const;              // whether the descriptors or handles still name their files
  tByteLock describeFailure(int error);    // keeps the error for describeLockFailure

  std::intptr_t file = kClosed;
  u64 device = 0;  // what the descriptor or handle named when it was opened: on Windows, the volume and file index
  u64 node = 0;
  mutable std::atomic<bool> lost = false;
  std::string path;        // on POSIX, the file's, for isMoved
  std::string folderPath;  // for isMoved
  u64 folderDevice = 0;
  u64 folderNode = 0;
  // On Windows, held for as long as the file, so that nobody can move it; unused on POSIX.
  [[maybe_unused]] std::intptr_t folder = kClosed;
  tOpenFailure failure;
  int lockError = 0;   // errno on POSIX, GetLastError's on Windows
  int writeError = 0;  // the same, of the last reserve or write that failed; 0 for one that wrote nothing without one
  mutable std::atomic<int> placeError = 0;
  tByteLock refusal = tByteLock::kFailed;
  tForkLink link{*this};
};

}  // namespace nOS
