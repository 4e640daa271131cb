#include "platform/os/tSharedFile.h"

#include "platform/os/files.h"
#include "platform/os/windows/kernelObjects.h"

namespace nOS {
namespace {

HANDLE asHandle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

// A locked byte cannot be written, so the lock is on one far beyond the content.
OVERLAPPED lockedByte() {
  OVERLAPPED position{};
  position.OffsetHigh = 1;
  return position;
}

}  // namespace

tSharedFile::tSharedFile(const std::string& folder, const std::string& name) {
  if (makeSharedFolder(folder) != tOpenOutcome::kOpened) return;
  file = openOwnFile(folder + '\\' + name, tOpenPurpose::kShare).handle.release();
}

// Closing alone may leave the lock in place for a while.
tSharedFile::~tSharedFile() {
  if (!isOpen()) return;
  unlock();
  CloseHandle(asHandle(file));
}

bool tSharedFile::takeLock(tLockKind kind, bool wait) {
  const DWORD flags =
      (kind == tLockKind::kShared ? 0 : LOCKFILE_EXCLUSIVE_LOCK) | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  OVERLAPPED position = lockedByte();
  return LockFileEx(asHandle(file), flags, 0, 1, 0, &position);
}

void tSharedFile::unlock() {
  OVERLAPPED position = lockedByte();
  UnlockFileEx(asHandle(file), 0, 1, 0, &position);
}

bool tSharedFile::reserve(std::size_t size) {
  LARGE_INTEGER length;
  if (!GetFileSizeEx(asHandle(file), &length)) return false;
  if (static_cast<unsigned long long>(length.QuadPart) >= size) return true;
  FILE_END_OF_FILE_INFO end;
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return SetFileInformationByHandle(asHandle(file), FileEndOfFileInfo, &end, sizeof end);
}

// A file within 4 GiB is read or written in one call, which stops short only at the end of the file.
bool tSharedFile::read(void* bytes, std::size_t size) const {
  OVERLAPPED start{};
  DWORD count = 0;
  return ReadFile(asHandle(file), bytes, static_cast<DWORD>(size), &count, &start) && count == size;
}

bool tSharedFile::write(const void* bytes, std::size_t size) {
  OVERLAPPED start{};
  DWORD count = 0;
  return WriteFile(asHandle(file), bytes, static_cast<DWORD>(size), &count, &start) && count == size;
}

}  // namespace nOS
