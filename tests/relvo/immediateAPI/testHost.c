/*
 * Backs the handle and helper functions declared in testHost.h with calloc, realloc and free.
 * State shared through testHostState lets a test count live handles and choose a failure.
 */
#define RELVOU_BUILDING_HOST
#include "testHost.h"

#include <stdlib.h>
#include <string.h>

#include "platform/host/gxrt.h"

HOST_API tTestHostState testHostState;

/* block has to stay first: DSDisposeHandle frees *handle, which reads this member through the
   handle. */
typedef struct {
  void* block;
  size_t size;
} tMaster;

tHostHandle DSNewHandle(size_t size) {
  const tHostHandle handle = calloc(1, sizeof(tMaster));
  ++testHostState.liveHandles;
  if (DSSetHandleSize(handle, size) == kHostSuccess) return handle;
  DSDisposeHandle(handle);
  return NULL;
}

int32_t DSSetHandleSize(tHostHandle handle, size_t size) {
  /* Counts down to the failure: with 2, one request succeeds and leaves 1, the next fails and
     leaves 0, and later ones succeed. */
  if (testHostState.failingRequest && --testHostState.failingRequest == 0) return kHostOutOfMemory;
  tMaster* const master = (tMaster*)handle;
  master->block = realloc(master->block, size);
  if (size > master->size) memset((char*)master->block + master->size, 0xAB, size - master->size);
  master->size = size;
  return kHostSuccess;
}

int32_t DSDisposeHandle(tHostHandle handle) {
  if (testHostState.disposalError) return testHostState.disposalError;
  --testHostState.liveHandles;
  free(*handle);
  free(handle);
  return kHostSuccess;
}

int32_t NumericArrayResize(int32_t typeCode, int32_t dimensions, tHostHandle* handle, size_t elements) {
  return typeCode == 7 ? DSSetHandleSize(*handle, 4 * (dimensions + elements)) : kHostBadArgument;
}

int32_t StrLen(const char* text) { return (int32_t)strlen(text); }

void MoveBlock(const void* source, void* destination, size_t size) { memmove(destination, source, size); }
