#include "platform/os/threadSlots.h"

#include <pthread.h>

namespace nOS {

u32 allocateThreadSlot() {
  pthread_key_t key;
  return pthread_key_create(&key, nullptr) == 0 ? key : kNoThreadSlot;
}

void freeThreadSlot(u32 slot) { pthread_key_delete(slot); }
void* getThreadSlot(u32 slot) { return pthread_getspecific(slot); }
void setThreadSlot(u32 slot, void* value) { pthread_setspecific(slot, value); }

}  // namespace nOS
