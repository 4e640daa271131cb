#pragma once

#include "platform/base/types.h"

namespace nOS {

PLATFORM_API u32 getProcessId();

// An id says nothing of whether its process lives: the system hands ids out again, and two processes in pid
// namespaces of their own may have the same one. Liveness is a lock that the system holds for the live process: see
// tSharedFile's byte locks.

// Changes in a child that fork makes, and nowhere else: state that a process keeps under an incarnation that is not
// the current one was inherited from its parent, and belongs to the parent. Always 0 where there is no fork.
PLATFORM_API u64 getProcessIncarnation();

// For a lock that a child of fork must not inherit held, such as one that a thread holds for the length of a call:
// before runs in the thread that forks, ahead of the fork, and takes the lock, so that the fork waits for whoever holds
// it; inParent gives it back once the fork is done. inChild runs in the child, whose thread is not the one that took
// the lock in the system's eyes, and so cannot give back a lock that knows its owner: it puts a new lock in its place.
// Holds made later are taken later and given back sooner. The lock must be one that nothing takes while it holds a
// lock of the platform. Nothing where there is no fork.
class PLATFORM_API tForkHold {
 public:
  tForkHold(void (*before)(), void (*inParent)(), void (*inChild)());
  tForkHold(const tForkHold&) = delete;
  tForkHold& operator=(const tForkHold&) = delete;
  ~tForkHold();

 private:
  static void takeAll() noexcept;
  static void giveAllBack() noexcept;
  static void renewAll() noexcept;

  void (*const before)();
  void (*const inParent)();
  void (*const inChild)();
  tForkHold* previous = nullptr;
  tForkHold* next = nullptr;
};

}  // namespace nOS
