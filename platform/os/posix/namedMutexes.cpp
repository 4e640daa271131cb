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

  bool isRefusedForMemory() const override {
    return unplaced == tSharedFile::tPlace::kInPlace ? file->lockFailure() == tSharedFile::tByteLock::kNoMemory
                                                     : unplaced == tSharedFile::tPlace::kNoMemory;
  }
  std::string describeRefusal() const override {
    if (unplaced != tSharedFile::tPlace::kInPlace) {
      return file->openFailure().path +
             ": the system could not tell whether it is still in place: " + file->describePlaceFailure();
    }
    return file->openFailure().path + ": " +
           (file->isOpen() ? file->describeLockFailure() : "it cannot be opened again");
  }

 private:
  static constexpr int kAttempts = 8;

  bool lockInPlace(bool wait) {
    unplaced = tSharedFile::tPlace::kInPlace;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      if (!reopenIfMoved()) return false;
      const bool locked =
          wait ? file->lock(tSharedFile::tLockKind::kExclusive) : file->tryLock(tSharedFile::tLockKind::kExclusive);
      if (!locked) return false;
      const tSharedFile::tPlace place = file->findPlace();
      if (place == tSharedFile::tPlace::kInPlace) return true;
      file->unlock();
      unplaced = place == tSharedFile::tPlace::kMoved ? tSharedFile::tPlace::kInPlace : place;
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
  // Why the last lock that failed could not be kept, where the system could not tell whether its file was still in
  // place, for the refusal to name; kInPlace otherwise.
  tSharedFile::tPlace unplaced = tSharedFile::tPlace::kInPlace;
};

}  // namespace

std::unique_ptr<iNamedMutex> openNamedMutex(const std::string& folder, const std::string& name, tOpenFailure* failure) {
  auto mutex = std::make_unique<tFileMutex>(folder, name);
  if (mutex->getFile().isOpen()) return mutex;
  if (failure) *failure = mutex->getFile().openFailure();
  return nullptr;
}

}  // namespace nOS
