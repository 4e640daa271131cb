#include "platform/os/processes.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace nOS {
namespace {

constinit std::atomic<u64> incarnation = 0;

const int registered = pthread_atfork(nullptr, nullptr, [] { incarnation.fetch_add(1, std::memory_order_relaxed); });

// Guards the count of calls, and is held itself from before a fork to after it.
pthread_mutex_t gate = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
u32 calls = 0;
bool isForking = false;

void closeGate() noexcept {
  pthread_mutex_lock(&gate);
  isForking = true;
  while (calls > 0) pthread_cond_wait(&changed, &gate);
}

void openGate() noexcept {
  isForking = false;
  pthread_cond_broadcast(&changed);
  pthread_mutex_unlock(&gate);
}

// Only the thread that forked is left, and it holds the mutex; nobody waits on the condition.
void openGateInChild() noexcept {
  isForking = false;
  pthread_cond_init(&changed, nullptr);
  pthread_mutex_unlock(&gate);
}

}  // namespace

// The system runs the handlers that are registered later first. These are registered with the first call, after the
// platform registered its own as it loaded: so the gate closes before the platform locks its list of open files,
// which a call may still need to end.
tForkGate::tForkGate() noexcept {
  static const int handlers = pthread_atfork(closeGate, openGate, openGateInChild);
  static_cast<void>(handlers);
  pthread_mutex_lock(&gate);
  while (isForking) pthread_cond_wait(&changed, &gate);
  ++calls;
  pthread_mutex_unlock(&gate);
}

tForkGate::~tForkGate() {
  pthread_mutex_lock(&gate);
  if (--calls == 0) pthread_cond_broadcast(&changed);
  pthread_mutex_unlock(&gate);
}

u32 getProcessId() { return static_cast<u32>(getpid()); }

u64 getProcessIncarnation() {
  static_cast<void>(registered);
  return incarnation.load(std::memory_order_relaxed);
}

}  // namespace nOS
