#include "platform/sync/tMemBlockReferenceBase.h"

#include <vector>

#include "platform/os/namedMutexes.h"
#include "platform/sync/namedObjects.h"

using nQVTRAK100::tStatus2;
using enum nOS::tSharedFile::tLockKind;

// Every reference holds a shared lock on the file, so whoever can lock it alone has found only what earlier users left.
// The gate keeps other openers out between that test and the new reference's own lock.
void tMemBlockReferenceBase::openSharedMemory(const char* name, std::size_t size, u32 flags, tStatus2& status) {
  const auto gate = openNamedObject(status, [&](const std::string& folder, nOS::tOpenFailure& failure) {
    return nOS::openNamedMutex(folder, std::string(name) + ".gate", &failure);
  });
  auto opened = openNamedObject(status, [&](const std::string& folder) {
    return std::make_unique<nOS::tSharedFile>(folder, std::string(name) + ".memory");
  });
  if (status.isFatal()) return;
  if (!opened->isOpen() || !gate->lock()) return status.setCode(kStatusNamedObjectUnavailable);

  const bool isNew = opened->tryLock(kExclusive);
  if (isNew) opened->unlock();
  if (isNew != (flags == kCreateNew)) return status.setCode(isNew ? kStatusNoSuchMemory : kStatusAlreadyExists);

  const bool isReady = guarded(status, [&] {
    const bool isZeroed = !isNew || opened->write(std::vector<char>(size).data(), size);
    return isZeroed && opened->lock(kShared) && opened->reserve(size);
  });
  if (!isReady) return status.setCode(kStatusNamedObjectUnavailable);
  file = std::move(opened);
}

void tMemBlockReferenceBase::read(void* copy, std::size_t size, tStatus2& status) const {
  if (status.isNotFatal() && !file) status.setCode(kStatusNoSuchMemory);
  if (status.isNotFatal() && isLost()) status.setCode(kStatusNamedObjectUnavailable);
  if (status.isNotFatal() && !file->read(copy, size)) status.setCode(kStatusSharedMemoryCut);
}

void tMemBlockReferenceBase::write(const void* copy, std::size_t size, tStatus2& status) {
  if (status.isNotFatal() && !file) status.setCode(kStatusNoSuchMemory);
  if (status.isNotFatal() && !file->write(copy, size)) status.setCode(kStatusNamedObjectUnavailable);
}

void tMemBlockReferenceBase::closeSharedMemory() noexcept { file.reset(); }
