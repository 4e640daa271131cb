#include "platform/os/tSharedFile.h"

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
  if (view) UnmapViewOfFile(view);
  if (mapping) CloseHandle(asHandle(mapping));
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
  return LockFileEx(asHandle(file), flags, 0, 1, 0, &position);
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
  switch (GetLastError()) {
    case ERROR_LOCK_VIOLATION: return tByteLock::kHeldElsewhere;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES: return tByteLock::kNoMemory;
    default: return tByteLock::kFailed;
  }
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

// Creating a mapping with a global name takes a privilege that ordinary accounts lack. So each logon session has a
// mapping of its own, and the file behind them is what makes them one memory for the whole machine.
//
// Creating a mapping that exists opens it with more rights than its access list gives, so it is opened first.
void* tSharedFile::map(std::size_t size, const char* name) {
  constexpr DWORD kRights = FILE_MAP_READ | FILE_MAP_WRITE;
  const auto create = [&](SECURITY_ATTRIBUTES* attributes, const char* fullName) {
    if (fullName) {
      if (const HANDLE existing = OpenFileMappingA(kRights, FALSE, fullName)) return existing;
    }
    return CreateFileMappingA(asHandle(file), attributes, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                              static_cast<DWORD>(size), fullName);
  };
  tHandle created =
      name ? createNamedObject("Local", asHandle(file), name, kRights, create) : tHandle(create(nullptr, nullptr));
  if (!created) return nullptr;
  view = MapViewOfFile(created.get(), FILE_MAP_WRITE, 0, 0, size);
  mapping = reinterpret_cast<std::uintptr_t>(created.release());
  return view;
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
