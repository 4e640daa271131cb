#include "platform/os/tSharedFile.h"

#include <fcntl.h>
#include <sys/file.h>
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

// With the room allocated now, a full disk is a failure here and not at the first write.
bool tSharedFile::reserve(std::size_t size) { return posix_fallocate(file, 0, static_cast<off_t>(size)) == 0; }

namespace {

// Both transfer the whole size, or fail: a short count at the end of the file is a short file.
template <typename tTransfer, typename tBytes>
bool transferAll(tTransfer transfer, int file, tBytes* bytes, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t count = transfer(file, bytes + done, size - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

bool tSharedFile::read(void* bytes, std::size_t size) const {
  return transferAll(pread, static_cast<int>(file), static_cast<char*>(bytes), size);
}

bool tSharedFile::write(const void* bytes, std::size_t size) {
  return transferAll(pwrite, static_cast<int>(file), static_cast<const char*>(bytes), size);
}

}  // namespace nOS
