#include "platform/os/tSharedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/files.h"

namespace nOS {

tSharedFile::tSharedFile(const std::string& folder, const std::string& name) {
  if (makeSharedFolder(folder) != tOpenOutcome::kOpened) return;
  file = openOwnFile(folder + '/' + name, tOpenPurpose::kShare).handle.release();
}

tSharedFile::~tSharedFile() {
  if (view) munmap(view, mapping);
  if (isOpen()) close(file);
}

bool tSharedFile::takeLock(tLockKind kind, bool wait) {
  const int operation = (kind == tLockKind::kShared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  while (flock(file, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void tSharedFile::unlock() { flock(file, LOCK_UN); }

// With the room allocated now, a full disk is a failure here and not a signal at the first write.
void* tSharedFile::map(std::size_t size, const char*) {
  if (posix_fallocate(file, 0, size) != 0) return nullptr;
  void* const address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  if (address == MAP_FAILED) return nullptr;
  mapping = size;
  return view = address;
}

}  // namespace nOS
