#include "platform/os/tRecursiveMutex.h"

#include <pthread.h>

namespace nOS {

tRecursiveMutex::tRecursiveMutex() noexcept {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(as<pthread_mutex_t>(), &attributes);
  pthread_mutexattr_destroy(&attributes);
}

tRecursiveMutex::~tRecursiveMutex() { pthread_mutex_destroy(as<pthread_mutex_t>()); }
void tRecursiveMutex::lock() noexcept { pthread_mutex_lock(as<pthread_mutex_t>()); }
bool tRecursiveMutex::try_lock() noexcept { return pthread_mutex_trylock(as<pthread_mutex_t>()) == 0; }
void tRecursiveMutex::unlock() noexcept { pthread_mutex_unlock(as<pthread_mutex_t>()); }

}  // namespace nOS
