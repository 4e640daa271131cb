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
  if (!opened->isOpen()) return recordOpenFailure(opened->openFailure(), status);
  if (!gate->lock()) return recordLockRefusal(*gate, {"tMemBlockReferenceBase", 21}, status);

  const bool isNew = opened->tryLock(kExclusive);
  if (isNew) opened->unlock();
  if (isNew != (flags == kCreateNew)) return status.setCode(isNew ? kStatusNoSuchMemory : kStatusAlreadyExists);

  const bool isZeroed = guarded(status, [&] { return !isNew || opened->write(std::vector<char>(size).data(), size); });
  if (status.isFatal()) return;
  if (!isZeroed) return recordWriteFailure(*opened, {"tMemBlockReferenceBase", 29}, status);
  if (!opened->lock(kShared)) return recordLockRefusal(*opened, {"tMemBlockReferenceBase", 30}, status);
  if (!opened->reserve(size)) return recordWriteFailure(*opened, {"tMemBlockReferenceBase", 31}, status);
  file = std::move(opened);
}

void tMemBlockReferenceBase::read(void* copy, std::size_t size, tStatus2& status) const {
  if (status.isNotFatal() && !file) status.setCode(kStatusNoSuchMemory);
  if (status.isNotFatal() && isLost()) status.setCode(kStatusNamedObjectUnavailable);
  if (status.isNotFatal() && !file->read(copy, size)) status.setCode(kStatusSharedMemoryCut);
}

void tMemBlockReferenceBase::write(const void* copy, std::size_t size, tStatus2& status) {
  if (status.isNotFatal() && !file) status.setCode(kStatusNoSuchMemory);
  if (status.isNotFatal() && !file->isLost() && !file->write(copy, size)) {
    recordWriteFailure(*file, {"tMemBlockReferenceBase", 43}, status);
  }
  if (status.isNotFatal() && file->isLost()) status.setCode(kStatusNamedObjectUnavailable);
}

void tMemBlockReferenceBase::closeSharedMemory() noexcept { file.reset(); }
