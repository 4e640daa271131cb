#include "platform/os/tSharedFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "platform/os/files.h"
#include "platform/os/posix/forkGate.h"

namespace nOS {

// A child shares the open file descriptions of its parent, and an flock lock belongs to the description: a child that
// kept them would keep a killed parent's locks held, and would take the parent's own locks for its own. Closing the
// child's descriptors lets go of the description without unlocking it. The list's mutex keeps fork out while the list
// or a descriptor in it changes, so that the child closes every descriptor of its files, and only those.
namespace {

pthread_mutex_t openFiles = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t registering = PTHREAD_MUTEX_INITIALIZER;
constinit std::atomic<bool> areHandlersRegistered = false;

// The fork gate closes first, since a call that it waits for may still need the list.
void prepareFork() noexcept {
  nForkGate::close();
  pthread_mutex_lock(&openFiles);
}

void resumeParent() noexcept {
  pthread_mutex_unlock(&openFiles);
  nForkGate::open();
}

bool isSame(const struct stat& information, u64 device, u64 node) noexcept {
  return static_cast<u64>(information.st_dev) == device && static_cast<u64>(information.st_ino) == node;
}

// Whether the descriptor still names the file that it named when it was opened. Safe in a child of fork.
bool names(std::intptr_t descriptor, u64 device, u64 node) noexcept {
  struct stat information;
  return fstat(static_cast<int>(descriptor), &information) == 0 && isSame(information, device, node);
}

class tOpenFilesLock {
 public:
  tOpenFilesLock() { pthread_mutex_lock(&openFiles); }
  tOpenFilesLock(const tOpenFilesLock&) = delete;
  tOpenFilesLock& operator=(const tOpenFilesLock&) = delete;
  ~tOpenFilesLock() { pthread_mutex_unlock(&openFiles); }
};

}  // namespace

tSharedFile::tSharedFile(const std::string& folder, const std::string& name) {
  if (!registerForkHandlers()) {
    failure = {tOpenOutcome::kOutOfMemory, tRefusal::kNone, toNativePath(folder + '/' + name)};
    return;
  }
  const tOpenedFile opened = openSharedFolder(folder);
  failure = {opened.outcome, opened.refusal, toNativePath(folder)};
  if (!opened.handle) return;
  folderPath = toNativePath(folder);
  path = toNativePath(folder + '/' + name);
  const tOpenFilesLock held;
  tOpenedFile own = openOwnFileIn(opened.handle, name, tOpenPurpose::kShare);
  struct stat information {};
  struct stat folderInformation {};
  if (own.handle && (fstat(static_cast<int>(own.handle.get()), &information) != 0 ||
                     fstat(static_cast<int>(opened.handle.get()), &folderInformation) != 0)) {
    own = {tFileHandle(), tOpenOutcome::kDenied};
  }
  failure = {own.outcome, own.refusal, path};
  if (!own.handle) return;
  device = static_cast<u64>(information.st_dev);
  node = static_cast<u64>(information.st_ino);
  folderDevice = static_cast<u64>(folderInformation.st_dev);
  folderNode = static_cast<u64>(folderInformation.st_ino);
  file = own.handle.release();
}

bool tSharedFile::isLost() const {
  if (isOpen() && !lost && findHandles() == tPlace::kMoved) lost = true;
  return isOpen() && lost;
}

tSharedFile::tPlace tSharedFile::findHandles() const {
  return names(file, device, node) ? tPlace::kInPlace : tPlace::kMoved;
}

// Only a path that leads nowhere is moved: any other failure, such as a lack of memory or of the right to look, says
// nothing of where it leads.
tSharedFile::tPlace tSharedFile::placeOnFailure(int error) const {
  placeError = error;
  if (error == ENOENT || error == ENOTDIR) return tPlace::kMoved;
  if (error == ENOMEM) return tPlace::kNoMemory;
  return error == EMFILE || error == ENFILE ? tPlace::kNoHandles : tPlace::kCannotTell;
}

std::string tSharedFile::describePlaceFailure() const {
  const int error = placeError;
  return std::generic_category().message(error) + " (errno " + std::to_string(error) + ")";
}

// Another process opens the folder by its path, whose last step is no link, and the file by its name in that folder,
// so both must still lead here. Either one that leads elsewhere or nowhere outweighs a doubt about the other.
tSharedFile::tPlace tSharedFile::findPlace() const {
  if (!isOpen()) return tPlace::kInPlace;
  if (isLost()) return tPlace::kMoved;
  const auto placeOf = [this](const std::string& where, u64 expectedDevice, u64 expectedNode) {
    struct stat information;
    if (lstat(where.c_str(), &information) != 0) return placeOnFailure(errno);
    return isSame(information, expectedDevice, expectedNode) ? tPlace::kInPlace : tPlace::kMoved;
  };
  const tPlace ofFolder = placeOf(folderPath, folderDevice, folderNode);
  if (ofFolder == tPlace::kMoved) return ofFolder;
  const tPlace ofFile = placeOf(path, device, node);
  return ofFile != tPlace::kInPlace ? ofFile : ofFolder;
}

tSharedFile::~tSharedFile() { link.closeFile(); }

tSharedFile::tForkLink* tSharedFile::tForkLink::first = nullptr;

bool tSharedFile::registerForkHandlers() noexcept { return tForkLink::registerHandlers(); }

// Once they are registered, they stay so, and a child inherits that.
bool tSharedFile::tForkLink::registerHandlers() noexcept {
  if (areHandlersRegistered.load(std::memory_order_acquire)) return true;
  pthread_mutex_lock(&registering);
  const auto inChild = [] {
    closeInherited();
    nForkGate::openInChild();
  };
  if (!areHandlersRegistered && pthread_atfork(prepareFork, resumeParent, inChild) == 0) areHandlersRegistered = true;
  pthread_mutex_unlock(&registering);
  return areHandlersRegistered;
}

namespace {

[[maybe_unused]] const bool areHandlersRegisteredAsLoaded = tSharedFile::registerForkHandlers();

}  // namespace

tSharedFile::tForkLink::tForkLink(tSharedFile& owner) : owner(owner) {
  const tOpenFilesLock held;
  next = std::exchange(first, this);
  if (next) next->previous = this;
}

tSharedFile::tForkLink::~tForkLink() {
  const tOpenFilesLock held;
  (previous ? previous->next : first) = next;
  if (next) next->previous = previous;
}

// A number that is no longer the owner's is another file's now, and stays open.
void tSharedFile::tForkLink::closeFile() noexcept {
  const tOpenFilesLock held;
  if (owner.isOpen() && !owner.isLost()) close(static_cast<int>(owner.file));
  owner.file = kClosed;
}

// In the child, which has only the thread that forked, and the list's mutex held by it.
void tSharedFile::tForkLink::closeInherited() noexcept {
  for (tForkLink* link = first; link; link = link->next) {
    tSharedFile& owner = link->owner;
    if (owner.isOpen() && !owner.isLost()) close(static_cast<int>(owner.file));
    owner.file = kClosed;
  }
  pthread_mutex_unlock(&openFiles);
}

bool tSharedFile::takeLock(tLockKind kind, bool wait) {
  if (isLost()) return false;
  const int operation = (kind == tLockKind::kShared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  while (flock(file, operation) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) describeFailure(errno);
    return false;
  }
  return true;
}

void tSharedFile::unlock() {
  if (!isLost()) flock(file, LOCK_UN);
}

namespace {

// Open file description locks belong to the descriptor's description, as flock's do, and so to this object alone:
// neither a close of another descriptor of the file in the process nor a second copy of the library drops them, and
// another description of the file, in this process or another, is another holder. They and the classic record locks
// of older processes see each other. A system without them has only the classic locks, which belong to the process.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
constexpr int kGetLock = F_OFD_GETLK;
#else
constexpr int kSetLock = F_SETLK;
constexpr int kGetLock = F_GETLK;
#endif

// With l_pid 0, which the open file description locks ask for.
struct flock byteAt(u64 offset, short type) {
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = static_cast<off_t>(offset);
  region.l_len = 1;
  return region;
}

int control(std::intptr_t file, int command, struct flock& region) {
  int outcome;
  do {
    outcome = fcntl(static_cast<int>(file), command, &region);
  } while (outcome != 0 && errno == EINTR);
  return outcome;
}

}  // namespace

// Only memory is memory: ENOLCK is what a network file system gives without its lock service, and a local one when the
// system's table of locks is full, and neither passes for a free byte or a lack of memory.
tSharedFile::tByteLock tSharedFile::describeFailure(int error) {
  lockError = error;
  if (error == EMFILE || error == ENFILE) return refusal = tByteLock::kNoHandles;
  return refusal = error == ENOMEM ? tByteLock::kNoMemory : tByteLock::kFailed;
}

std::string tSharedFile::describeLockFailure() const {
  return std::generic_category().message(lockError) + " (errno " + std::to_string(lockError) + ")";
}

tSharedFile::tByteLock tSharedFile::lockByte(u64 offset) {
  if (isLost()) return tByteLock::kFailed;
  struct flock region = byteAt(offset, F_WRLCK);
  if (control(file, kSetLock, region) == 0) return tByteLock::kDone;
  return errno == EACCES || errno == EAGAIN ? tByteLock::kHeldElsewhere : describeFailure(errno);
}

void tSharedFile::unlockByte(u64 offset) {
  if (isLost()) return;
  struct flock region = byteAt(offset, F_UNLCK);
  control(file, kSetLock, region);
}

// The system never reports this object's own locks as in the way.
tSharedFile::tByteLock tSharedFile::testByte(u64 offset) {
  if (isLost()) return tByteLock::kFailed;
  struct flock region = byteAt(offset, F_WRLCK);
  if (control(file, kGetLock, region) != 0) return describeFailure(errno);
  return region.l_type == F_UNLCK ? tByteLock::kDone : tByteLock::kHeldElsewhere;
}

// With the room allocated now, a full disk is a failure here and not at the first write.
bool tSharedFile::reserve(std::size_t size) {
  if (isLost()) return false;
  writeError = posix_fallocate(file, 0, static_cast<off_t>(size));
  return writeError == 0;
}

namespace {

// Both transfer the whole size, or fail: a short count at the end of the file is a short file. The error is errno, or 0
// where the system transferred nothing without one.
template <typename tTransfer, typename tBytes>
bool transferAll(tTransfer transfer, int file, tBytes* bytes, std::size_t size, int& error) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t count = transfer(file, bytes + done, size - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return error = count < 0 ? errno : 0, false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

bool tSharedFile::read(void* bytes, std::size_t size) const {
  int error = 0;
  return !isLost() && transferAll(pread, static_cast<int>(file), static_cast<char*>(bytes), size, error);
}

bool tSharedFile::write(const void* bytes, std::size_t size) {
  return !isLost() && transferAll(pwrite, static_cast<int>(file), static_cast<const char*>(bytes), size, writeError);
}

std::string tSharedFile::describeWriteFailure() const {
  if (writeError == 0) return "the system wrote nothing, and gave no reason";
  return std::generic_category().message(writeError) + " (errno " + std::to_string(writeError) + ")";
}

bool tSharedFile::readUnchecked(void* bytes, std::size_t size) const {
  int error = 0;
  return isOpen() && !lost && transferAll(pread, static_cast<int>(file), static_cast<char*>(bytes), size, error);
}

}  // namespace nOS
