// The way to the host's memory manager: the functions of platform/host/gxrt.h, looked up at each call in the module
// that immediateC.h describes.
//
// They run after a failure too. One that cannot be found records kStatusCannotHandle, logs its name, and returns null,
// 0 or, for an error, kHostBadArgument.
#pragma once

#include "common/names.h"
#include "platform/host/handles.h"

namespace nRELVO100::nHost {

tHostHandle DSNewHandle(std::size_t size, tStatus2& status);
i32 DSSetHandleSize(tHostHandle handle, std::size_t size, tStatus2& status);
i32 DSDisposeHandle(tHostHandle handle, tStatus2& status);
i32 NumericArrayResize(tHostTypeCode type, i32 dimensions, tHostHandle* handle, std::size_t elements, tStatus2& status);
i32 StrLen(const char* text, tStatus2& status);
void MoveBlock(const void* source, void* destination, std::size_t size, tStatus2& status);

}  // namespace nRELVO100::nHost
