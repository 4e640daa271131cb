#include "platform/sync/lockFiles.h"

#include "platform/sync/namedObjects.h"

std::unique_ptr<nOS::tSharedFile> openLockFile(const std::string& name, nQVTRAK100::tStatus2& status) {
  return openNamedObject(status, [&](const std::string& folder) {
    auto file = std::make_unique<nOS::tSharedFile>(folder, name);
    return file->isOpen() ? std::move(file) : nullptr;
  });
}
