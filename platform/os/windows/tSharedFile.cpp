#include "platform/os/tSharedFile.h"

#include <windows.h>

#include "platform/os/files.h"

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
  const std::string nativeFolder = toNativePath(folder);
  CreateDirectoryA(nativeFolder.c_str(), nullptr);
  file = reinterpret_cast<std::intptr_t>(CreateFileA((nativeFolder + '\\' + name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Closing alone may leave the lock in place for a while.
tSharedFile::~tSharedFile() {
  if (view) UnmapViewOfFile(view);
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

void* tSharedFile::map(std::size_t size) {
  const HANDLE mapping = CreateFileMappingA(asHandle(file), nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                                            static_cast<DWORD>(size), nullptr);
  if (!mapping) return nullptr;
  viewSize = size;
  view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size);
  CloseHandle(mapping);
  return view;
}

}  // namespace nOS
