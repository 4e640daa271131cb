#include "platform/sync/tMemBlockReferenceBase.h"

#include <cstring>

#include "platform/sync/namedFiles.h"

using nQVTRAK100::tStatus2;
using enum nOS::tSharedFile::tLockKind;

// Every reference holds a shared lock on the file, so whoever can lock it alone has found only what earlier users left.
// The gate keeps other openers out between that test and the new reference's own lock.
void tMemBlockReferenceBase::openSharedMemory(const char* name, std::size_t size, u32 flags, tStatus2& status) {
  const auto gate = openNamedFile(name, ".gate", status);
  auto opened = openNamedFile(name, ".memory", status);
  if (status.isFatal()) return;
  if (!gate->lock(kExclusive)) return status.setCode(kStatusNamedObjectUnavailable);

  const bool isNew = opened->tryLock(kExclusive);
  if (isNew) opened->unlock();
  if (isNew != (flags == kCreateNew)) return status.setCode(isNew ? kStatusNoSuchMemory : kStatusAlreadyExists);

  void* const address = opened->lock(kShared) ? opened->map(size) : nullptr;
  if (!address) return status.setCode(kStatusNamedObjectUnavailable);
  if (isNew) std::memset(address, 0, size);
  file = std::move(opened);
  memory = address;
}

void* tMemBlockReferenceBase::getPointer(tStatus2& status) const {
  if (!memory) status.setCode(kStatusNoSuchMemory);
  return status.isFatal() ? nullptr : memory;
}

void tMemBlockReferenceBase::closeSharedMemory() noexcept {
  memory = nullptr;
  file.reset();
}
