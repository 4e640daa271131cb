#include "platform/os/processes.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <utility>

namespace nOS {
namespace {

constinit std::atomic<u64> incarnation = 0;

const int registered = pthread_atfork(nullptr, nullptr, [] { incarnation.fetch_add(1, std::memory_order_relaxed); });

// Guards the list of holds, and is held itself from before the fork to after it.
pthread_mutex_t holdsMutex = PTHREAD_MUTEX_INITIALIZER;
tForkHold* lastHold = nullptr;

}  // namespace

// The system runs the handlers that are registered later first. This one is registered with the first hold, which the
// library makes as it loads, after the platform has registered its own: so the holds are taken before the platform
// locks its list of open files, which a holder may still need to finish its call.
tForkHold::tForkHold(void (*before)(), void (*inParent)(), void (*inChild)())
    : before(before), inParent(inParent), inChild(inChild) {
  static const int handlers = pthread_atfork(takeAll, giveAllBack, renewAll);
  static_cast<void>(handlers);
  pthread_mutex_lock(&holdsMutex);
  previous = std::exchange(lastHold, this);
  if (previous) previous->next = this;
  pthread_mutex_unlock(&holdsMutex);
}

tForkHold::~tForkHold() {
  pthread_mutex_lock(&holdsMutex);
  (next ? next->previous : lastHold) = previous;
  if (previous) previous->next = next;
  pthread_mutex_unlock(&holdsMutex);
}

void tForkHold::takeAll() noexcept {
  pthread_mutex_lock(&holdsMutex);
  tForkHold* first = lastHold;
  while (first && first->previous) first = first->previous;
  for (tForkHold* hold = first; hold; hold = hold->next) hold->before();
}

void tForkHold::giveAllBack() noexcept {
  for (tForkHold* hold = lastHold; hold; hold = hold->previous) hold->inParent();
  pthread_mutex_unlock(&holdsMutex);
}

// The list's own mutex is a plain one, which any thread may unlock.
void tForkHold::renewAll() noexcept {
  for (tForkHold* hold = lastHold; hold; hold = hold->previous) hold->inChild();
  pthread_mutex_unlock(&holdsMutex);
}

u32 getProcessId() { return static_cast<u32>(getpid()); }

u64 getProcessIncarnation() {
  static_cast<void>(registered);
  return incarnation.load(std::memory_order_relaxed);
}

}  // namespace nOS
