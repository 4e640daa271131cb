#include "platform/os/tSharedFile.h"

#include <new>
#include <string>
#include <utility>

#include "platform/os/files.h"
#include "platform/os/windows/kernelObjects.h"
#include "platform/os/windows/lastError.h"
#include "platform/os/windows/widePaths.h"

namespace nOS {
namespace {

HANDLE asHandle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

// A locked byte cannot be written, so the lock is on one far beyond the content.
OVERLAPPED lockedByte() {
  OVERLAPPED position{};
  position.OffsetHigh = 1;
  return position;
}

// What the handle names: the volume's serial number and the file's index on it. False for a handle that names no
// file, or is closed.
bool identify(std::intptr_t handle, u64& volume, u64& index) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(asHandle(handle), &information)) return false;
  volume = information.dwVolumeSerialNumber;
  index = (u64{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  return true;
}

bool names(std::intptr_t handle, u64 volume, u64 index) {
  u64 volumeNow = 0;
  u64 indexNow = 0;
  return identify(handle, volumeNow, indexNow) && volumeNow == volume && indexNow == index;
}

}  // namespace

// The folder's handle stays open, without the sharing that would let anyone move the folder, as the file's does.
tSharedFile::tSharedFile(const std::string& folder, const std::string& name) {
  tOpenedFile opened = openSharedFolder(folder);
  failure = {opened.outcome, opened.refusal, toNativePath(folder)};
  if (!opened.handle) return;
  tOpenedFile own = openOwnFileIn(opened.handle, name, tOpenPurpose::kShare);
  if (own.handle &&
      (!identify(own.handle.get(), device, node) || !identify(opened.handle.get(), folderDevice, folderNode))) {
    own = {tFileHandle(), unansweredOutcomeOf(GetLastError())};
  }
  failure = {own.outcome, own.refusal, toNativePath(folder + '\\' + name)};
  if (!own.handle) return;
  folderPath = toNativePath(folder);
  this->folder = opened.handle.release();
  file = own.handle.release();
}

// A handle that the process closed behind this object's back names nothing, or another file once its value is given
// out again; either way this object never uses it again. One that cannot be asked for want of handles or memory, as
// Wine cannot ask one without a descriptor of its own, is not lost for that: the operations fail, and ask again.
bool tSharedFile::isLost() const {
  if (!isOpen()) return false;
  if (lost) return true;
  const tPlace place = findHandles();
  if (place == tPlace::kMoved) lost = true;
  return place != tPlace::kInPlace;
}

tSharedFile::tPlace tSharedFile::findHandles() const {
  const std::intptr_t handles[] = {file, folder};
  const u64 volumes[] = {device, folderDevice};
  const u64 indexes[] = {node, folderNode};
  for (std::size_t which = 0; which < 2; ++which) {
    u64 volume = 0;
    u64 index = 0;
    if (!identify(handles[which], volume, index)) {
      const tPlace place = placeOnFailure(static_cast<int>(GetLastError()));
      return place == tPlace::kNoHandles || place == tPlace::kNoMemory ? place : tPlace::kMoved;
    }
    if (volume != volumes[which] || index != indexes[which]) return tPlace::kMoved;
  }
  return tPlace::kInPlace;
}

// Only a path that leads nowhere is moved: any other failure, such as a lack of handles or of the right to open it,
// says nothing of where it leads.
tSharedFile::tPlace tSharedFile::placeOnFailure(int error) const {
  placeError = error;
  switch (static_cast<DWORD>(error)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return tPlace::kMoved;
    case ERROR_TOO_MANY_OPEN_FILES: return tPlace::kNoHandles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_COMMITMENT_LIMIT: return tPlace::kNoMemory;
    default: return tPlace::kCannotTell;
  }
}

std::string tSharedFile::describePlaceFailure() const { return describeError(static_cast<DWORD>(placeError.load())); }

// Neither the file nor its folder can be moved while held, but the folders above them can: the platform directory may
// be renamed, and another put in its place. The folder's path is opened as another process opens it, which takes a
// handle of its own.
tSharedFile::tPlace tSharedFile::findPlace() const {
  if (!isOpen()) return tPlace::kInPlace;
  if (lost) return tPlace::kMoved;
  if (const tPlace ofHandles = findHandles(); ofHandles != tPlace::kInPlace) {
    if (ofHandles == tPlace::kMoved) lost = true;
    return ofHandles;
  }
  try {
    const HANDLE opened = CreateFileW(toWidePath(folderPath).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return placeOnFailure(static_cast<int>(GetLastError()));
    u64 volume = 0;
    u64 index = 0;
    const bool isAsked = identify(reinterpret_cast<std::intptr_t>(opened), volume, index);
    const tPlace place = !isAsked ? placeOnFailure(static_cast<int>(GetLastError()))
                         : volume == folderDevice && index == folderNode ? tPlace::kInPlace
                                                                         : tPlace::kMoved;
    CloseHandle(opened);
    return place;
  } catch (const std::bad_alloc&) {
    placeError = ERROR_NOT_ENOUGH_MEMORY;
    return tPlace::kNoMemory;
  }
}

// Closing alone may leave the lock in place for a while.
tSharedFile::~tSharedFile() {
  if (!isOpen()) return;
  if (!isLost()) unlock();
  link.closeFile();
}

bool tSharedFile::registerForkHandlers() noexcept { return true; }
bool tSharedFile::tForkLink::registerHandlers() noexcept { return true; }

// No child inherits the handle, which is opened without inheritance, so there is no list to keep. A handle that is
// lost may be another file's by now, and stays open.
tSharedFile::tForkLink::tForkLink(tSharedFile& owner) : owner(owner) {}
tSharedFile::tForkLink::~tForkLink() = default;
void tSharedFile::tForkLink::closeFile() noexcept {
  if (names(owner.file, owner.device, owner.node)) CloseHandle(asHandle(owner.file));
  if (names(owner.folder, owner.folderDevice, owner.folderNode)) CloseHandle(asHandle(owner.folder));
  owner.file = kClosed;
  owner.folder = kClosed;
}

bool tSharedFile::takeLock(tLockKind kind, bool wait) {
  if (isLost()) return false;
  const DWORD flags =
      (kind == tLockKind::kShared ? 0 : LOCKFILE_EXCLUSIVE_LOCK) | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  OVERLAPPED position = lockedByte();
  if (LockFileEx(asHandle(file), flags, 0, 1, 0, &position)) return true;
  if (GetLastError() != ERROR_LOCK_VIOLATION) describeFailure(static_cast<int>(GetLastError()));
  return false;
}

void tSharedFile::unlock() {
  if (isLost()) return;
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
  if (isLost()) return tByteLock::kFailed;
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
    case ERROR_TOO_MANY_OPEN_FILES: return refusal = tByteLock::kNoHandles;
    default: return refusal = tByteLock::kFailed;
  }
}

std::string tSharedFile::describeLockFailure() const { return describeError(static_cast<DWORD>(lockError)); }

void tSharedFile::unlockByte(u64 offset) {
  if (isLost()) return;
  OVERLAPPED position = byteAt(offset);
  UnlockFileEx(asHandle(file), 0, 1, 0, &position);
}

// Windows has no question for it: the byte is free when it can be taken. Callers hold a lock of their own around it, so
// that nobody finds the byte taken for that moment.
tSharedFile::tByteLock tSharedFile::testByte(u64 offset) {
  if (isLost()) return tByteLock::kFailed;
  const tByteLock taken = lockByte(offset);
  if (taken == tByteLock::kDone) unlockByte(offset);
  return taken;
}

bool tSharedFile::reserve(std::size_t size) {
  LARGE_INTEGER length;
  if (isLost()) return false;
  if (!GetFileSizeEx(asHandle(file), &length)) return writeError = static_cast<int>(GetLastError()), false;
  if (static_cast<unsigned long long>(length.QuadPart) >= size) return true;
  FILE_END_OF_FILE_INFO end;
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (SetFileInformationByHandle(asHandle(file), FileEndOfFileInfo, &end, sizeof end)) return true;
  writeError = static_cast<int>(GetLastError());
  return false;
}

// A file within 4 GiB is read or written in one call, which stops short only at the end of the file.
bool tSharedFile::read(void* bytes, std::size_t size) const {
  OVERLAPPED start{};
  DWORD count = 0;
  return !isLost() && ReadFile(asHandle(file), bytes, static_cast<DWORD>(size), &count, &start) && count == size;
}

bool tSharedFile::write(const void* bytes, std::size_t size) {
  OVERLAPPED start{};
  DWORD count = 0;
  if (isLost()) return false;
  if (!WriteFile(asHandle(file), bytes, static_cast<DWORD>(size), &count, &start)) {
    writeError = static_cast<int>(GetLastError());
    return false;
  }
  if (count != size) writeError = 0;
  return count == size;
}

std::string tSharedFile::describeWriteFailure() const {
  return writeError == 0 ? "the system wrote nothing, and gave no reason"
                         : describeError(static_cast<DWORD>(writeError));
}

// A handle that the process closed may be given to a pipe, whose read would wait for ever: so the handle must still
// name this file, which costs a call to the system but not the open of the folder's path that findPlace takes.
bool tSharedFile::readUnchecked(void* bytes, std::size_t size) const {
  OVERLAPPED start{};
  DWORD count = 0;
  return isOpen() && !lost && names(file, device, node) &&
         ReadFile(asHandle(file), bytes, static_cast<DWORD>(size), &count, &start) && count == size;
}

}  // namespace nOS
