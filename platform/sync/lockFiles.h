#pragma once

#include <memory>
#include <string>

#include "platform/os/tSharedFile.h"
#include "platform/status/tStatus2.h"

// Opens a file of the platform directory's run/ for byte locks (tSharedFile::lockByte), which tell the processes of the
// directory which of them live. A process opens each such file once, and keeps it for as long as it holds its bytes:
// closing a second descriptor of the file would drop them all. Null on a failure.
PLATFORM_API std::unique_ptr<nOS::tSharedFile> openLockFile(const std::string& name, nQVTRAK100::tStatus2& status);
