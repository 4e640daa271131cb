#include "platform/os/processes.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace nOS {
namespace {

constinit std::atomic<u64> incarnation = 0;

const int registered = pthread_atfork(nullptr, nullptr, [] { incarnation.fetch_add(1, std::memory_order_relaxed); });

}  // namespace

u32 getProcessId() { return static_cast<u32>(getpid()); }

u64 getProcessIncarnation() {
  static_cast<void>(registered);
  return incarnation.load(std::memory_order_relaxed);
}

}  // namespace nOS
