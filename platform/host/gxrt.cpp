#include "platform/host/gxrt.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

tHostHandle DSNewHandle(size_t size) {
  const auto handle = static_cast<tHostHandle>(std::calloc(1, sizeof(void*)));
  if (DSSetHandleSize(handle, size) == kHostSuccess) return handle;
  std::free(handle);
  return nullptr;
}

int32_t DSSetHandleSize(tHostHandle handle, size_t size) {
  if (!handle) return kHostBadArgument;
  void* const block = std::realloc(*handle, std::max<size_t>(size, 1));
  if (!block) return kHostOutOfMemory;
  *handle = block;
  return kHostSuccess;
}

int32_t DSDisposeHandle(tHostHandle handle) {
  if (!handle) return kHostBadArgument;
  std::free(*handle);
  std::free(handle);
  return kHostSuccess;
}

int32_t NumericArrayResize(int32_t typeCode, int32_t dimensions, tHostHandle* handle, size_t elements) {
  if (typeCode != kHostTypeU32 || dimensions < 1 || !handle) return kHostBadArgument;
  if (elements > PTRDIFF_MAX / sizeof(uint32_t) - dimensions) return kHostOutOfMemory;

  const size_t size = dimensions * sizeof(int32_t) + elements * sizeof(uint32_t);
  if (*handle) return DSSetHandleSize(*handle, size);
  *handle = DSNewHandle(size);
  return *handle ? kHostSuccess : kHostOutOfMemory;
}

int32_t StrLen(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

void MoveBlock(const void* source, void* destination, size_t size) { std::memmove(destination, source, size); }
