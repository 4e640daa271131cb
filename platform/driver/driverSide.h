#pragma once

#include "platform/os/modules.h"
#include "platform/status/tStatus2.h"

namespace nQVBROD120 {

// Loads the library that the platform directory names, where one in the directory is trusted as its other files are.
// Null, with kStatusNoDriverSide (kStatusNoPlatformDirectory when there is no directory, kStatusTooManyOpenFiles where
// the system has no descriptor left to read the file that names it or to check it) and a log line that says why, when
// that fails. May throw std::bad_alloc.
nOS::tModule loadDriverSide(nQVTRAK100::tStatus2& status);

}  // namespace nQVBROD120
