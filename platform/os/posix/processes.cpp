#include "platform/os/processes.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

#include "platform/os/posix/forkGate.h"
#include "platform/os/tSharedFile.h"

namespace nOS {
namespace {

constinit std::atomic<u64> incarnation = 0;

// Guards the count of calls, and is held itself from before a fork to after it.
pthread_mutex_t gate = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
u32 calls = 0;
bool isForking = false;

}  // namespace

void nForkGate::close() noexcept {
  pthread_mutex_lock(&gate);
  isForking = true;
  while (calls > 0) pthread_cond_wait(&changed, &gate);
}

void nForkGate::open() noexcept {
  isForking = false;
  pthread_cond_broadcast(&changed);
  pthread_mutex_unlock(&gate);
}

// Only the thread that forked is left, and it holds the mutex; nobody waits on the condition.
void nForkGate::openInChild() noexcept {
  incarnation.fetch_add(1, std::memory_order_relaxed);
  isForking = false;
  pthread_cond_init(&changed, nullptr);
  pthread_mutex_unlock(&gate);
}

// Where the system refused the handlers so far, this asks again. Without them the library opens none of its files, so
// a call that cannot have them fails there, and nothing is yet open for a fork to share.
tForkGate::tForkGate() noexcept {
  tSharedFile::registerForkHandlers();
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

u64 getProcessIncarnation() { return incarnation.load(std::memory_order_relaxed); }

}  // namespace nOS
