#include "platform/os/namedMutexes.h"

#include <new>

#include "platform/os/tSharedFile.h"

namespace nOS {
namespace {

// Unlike a named semaphore, a file's lock ends with a holder that is killed. A file that the process closed behind the
// object's back is opened anew: nothing is lost, since it held no lock then, or the lock went with the descriptor. So
// is one that another process removed, renamed or replaced, since the others lock what the name leads to now; and a
// lock that was taken just as that happened is given back and taken on the new file.
class tFileMutex : public iNamedMutex {
 public:
  tFileMutex(const std::string& folder, const std::string& mutexName)
      : folder(folder), name(mutexName + ".mutex"), file(std::make_unique<tSharedFile>(folder, name)) {}

  const tSharedFile& getFile() const { return *file; }
  bool lock() override { return lockInPlace(true); }
  bool tryLock() override { return lockInPlace(false); }
  void unlock() override { file->unlock(); }

  bool isRefusedForMemory() const override { return file->lockFailure() == tSharedFile::tByteLock::kNoMemory; }
  std::string describeRefusal() const override {
    return file->openFailure().path + ": " +
           (file->isOpen() ? file->describeLockFailure() : "it cannot be opened again");
  }

 private:
  static constexpr int kAttempts = 8;

  bool lockInPlace(bool wait) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      if (!reopenIfMoved()) return false;
      const bool locked =
          wait ? file->lock(tSharedFile::tLockKind::kExclusive) : file->tryLock(tSharedFile::tLockKind::kExclusive);
      if (!locked) return false;
      if (!file->isMoved()) return true;
      file->unlock();
    }
    return false;
  }

  bool reopenIfMoved() noexcept {
    if (!file->isMoved()) return true;
    try {
      file = std::make_unique<tSharedFile>(folder, name);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return file->isOpen();
  }

  const std::string folder;
  const std::string name;
  std::unique_ptr<tSharedFile> file;
};

}  // namespace

std::unique_ptr<iNamedMutex> openNamedMutex(const std::string& folder, const std::string& name, tOpenFailure* failure) {
  auto mutex = std::make_unique<tFileMutex>(folder, name);
  if (mutex->getFile().isOpen()) return mutex;
  if (failure) *failure = mutex->getFile().openFailure();
  return nullptr;
}

}  // namespace nOS
