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

// Keeps fork out while a thread of the process is in a call of the library, so that no child inherits a call half
// done, with its locks held for good and the state that they guard half changed: the fork waits for the calls to end,
// and a call that starts meanwhile waits for the fork. A thread may be in several calls at once, but may not fork from
// inside one. Nothing where there is no fork.
class PLATFORM_API tForkGate {
 public:
  tForkGate() noexcept;
  tForkGate(const tForkGate&) = delete;
  tForkGate& operator=(const tForkGate&) = delete;
  ~tForkGate();
};

}  // namespace nOS
