#include "platform/sync/lockFiles.h"

#include "platform/sync/namedObjects.h"

// The file is handed over even when it is not open, so that openNamedObject can tell a refused or exhausted open.
std::unique_ptr<nOS::tSharedFile> openLockFile(const std::string& name, nQVTRAK100::tStatus2& status) {
  auto file = openNamedObject(
      status, [&](const std::string& folder) { return std::make_unique<nOS::tSharedFile>(folder, name); });
  if (status.isNotFatal() && !file->isOpen()) recordOpenFailure(file->openFailure(), status);
  return status.isFatal() ? nullptr : std::move(file);
}
