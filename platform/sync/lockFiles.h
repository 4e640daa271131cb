#pragma once

#include <memory>
#include <string>

#include "platform/os/tSharedFile.h"
#include "platform/status/tStatus2.h"

// Opens a file of the platform directory's run/ for byte locks (tSharedFile::lockByte), which tell the processes of the
// directory which of them live. A process opens each such file once, and keeps it for as long as it holds its bytes:
// the locks belong to this object's descriptor or handle, and a second object of the file would be another holder.
// (Only where a POSIX system lacks open file description locks does any close of the file in the process drop them.)
// Null on a failure.
PLATFORM_API std::unique_ptr<nOS::tSharedFile> openLockFile(const std::string& name, nQVTRAK100::tStatus2& status);
