#include "platform/os/processes.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace nOS {
namespace {

bool hasEnded(pid_t process) {
  pollfd watched{static_cast<int>(syscall(SYS_pidfd_open, process, 0)), POLLIN, 0};
  if (watched.fd < 0) return errno == ESRCH;
  const bool ended = poll(&watched, 1, 0) > 0;
  close(watched.fd);
  return ended;
}

}  // namespace

u32 getProcessId() { return static_cast<u32>(getpid()); }

bool isProcessDead(u32 id) {
  const auto process = static_cast<pid_t>(id);
  if (process <= 0) return true;  // to kill, these mean groups of processes
  return (kill(process, 0) != 0 && errno == ESRCH) || hasEnded(process);
}

}  // namespace nOS
