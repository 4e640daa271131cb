// The memory manager of the host environment. Compiles as C.
//
// A host brings its own. gxrt.dll, which has that name on every system, is one for programs that have none. Any thread
// may call it, on a handle that no other thread is using.
#pragma once

#include <stddef.h>

#include "platform/base/export.h"
#include "platform/host/handles.h"

#ifdef RELVOU_BUILDING_HOST
#define HOST_API RELVOU_EXPORT
#else
#define HOST_API RELVOU_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Null when memory runs out. New bytes have no particular value, here or after a resize.
HOST_API tHostHandle DSNewHandle(size_t size);

// These three return a tHostError. A resize that fails leaves the handle as it was.
HOST_API int32_t DSSetHandleSize(tHostHandle handle, size_t size);
HOST_API int32_t DSDisposeHandle(tHostHandle handle);

// Makes room for one count a dimension and for the elements, in a new handle if there is none. Sets no count.
HOST_API int32_t NumericArrayResize(int32_t typeCode, int32_t dimensions, tHostHandle* handle, size_t elements);

HOST_API int32_t StrLen(const char* text);

// The two ranges may overlap.
HOST_API void MoveBlock(const void* source, void* destination, size_t size);

#ifdef __cplusplus
}
#endif
