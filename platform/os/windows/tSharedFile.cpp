#include "platform/os/tSharedFile.h"

#include <string>
#include <utility>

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
  const tOpenedFile opened = openSharedFolder(folder);
  failure = {opened.outcome, opened.refusal, toNativePath(folder)};
  if (!opened.handle) return;
  tOpenedFile own = openOwnFileIn(opened.handle, name, tOpenPurpose::kShare);
  failure = {own.outcome, own.refusal, toNativePath(folder + '\\' + name)};
  file = own.handle.release();
}

bool tSharedFile::isLost() const { return false; }

// Closing alone may leave the lock in place for a while.
tSharedFile::~tSharedFile() {
  if (!isOpen()) return;
  unlock();
  link.closeFile();
}

// No child inherits the handle, which is opened without inheritance, so there is no list to keep.
tSharedFile::tForkLink::tForkLink(tSharedFile& owner) : owner(owner) {}
tSharedFile::tForkLink::~tForkLink() = default;
void tSharedFile::tForkLink::closeFile() noexcept { CloseHandle(asHandle(std::exchange(owner.file, kClosed))); }

bool tSharedFile::takeLock(tLockKind kind, bool wait) {
  const DWORD flags =
      (kind == tLockKind::kShared ? 0 : LOCKFILE_EXCLUSIVE_LOCK) | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  OVERLAPPED position = lockedByte();
  if (LockFileEx(asHandle(file), flags, 0, 1, 0, &position)) return true;
  if (GetLastError() != ERROR_LOCK_VIOLATION) describeFailure(static_cast<int>(GetLastError()));
  return false;
}

void tSharedFile::unlock() {
  OVERLAPPED position = lockedByte();
  UnlockFileEx(asHandle(file), 0, 1, 0, &position);
}

namespace {

OVERLAPPED byteAt(u64 offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

}  // namespace

tSharedFile::tByteLock tSharedFile::lockByte(u64 offset) {
  OVERLAPPED position = byteAt(offset);
  if (LockFileEx(asHandle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &position)) {
    return tByteLock::kDone;
  }
  const DWORD error = GetLastError();
  return error == ERROR_LOCK_VIOLATION ? tByteLock::kHeldElsewhere : describeFailure(static_cast<int>(error));
}

tSharedFile::tByteLock tSharedFile::describeFailure(int error) {
  lockError = error;
  switch (static_cast<DWORD>(error)) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES: return refusal = tByteLock::kNoMemory;
    default: return refusal = tByteLock::kFailed;
  }
}

std::string tSharedFile::describeLockFailure() const {
  char text[256] = "";
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(lockError), 0, text, sizeof text, nullptr);
  std::string words(text, length);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) words.pop_back();
  return (words.empty() ? "the system refused it" : words) + " (error " + std::to_string(lockError) + ")";
}

void tSharedFile::unlockByte(u64 offset) {
  OVERLAPPED position = byteAt(offset);
  UnlockFileEx(asHandle(file), 0, 1, 0, &position);
}

// Windows has no question for it: the byte is free when it can be taken. Callers hold a lock of their own around it, so
// that nobody finds the byte taken for that moment.
tSharedFile::tByteLock tSharedFile::testByte(u64 offset) {
  const tByteLock taken = lockByte(offset);
  if (taken == tByteLock::kDone) unlockByte(offset);
  return taken;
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
