#include "platform/os/threadSlots.h"

#include <windows.h>

namespace nOS {

static_assert(kNoThreadSlot == TLS_OUT_OF_INDEXES);

u32 allocateThreadSlot() { return TlsAlloc(); }
void freeThreadSlot(u32 slot) { TlsFree(slot); }
void* getThreadSlot(u32 slot) { return TlsGetValue(slot); }
void setThreadSlot(u32 slot, void* value) { TlsSetValue(slot, value); }

}  // namespace nOS
