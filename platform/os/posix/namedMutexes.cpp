#include "platform/os/namedMutexes.h"

#include "platform/os/tSharedFile.h"

namespace nOS {
namespace {

// Unlike a named semaphore, a file's lock ends with a holder that is killed.
class tFileMutex : public iNamedMutex {
 public:
  tFileMutex(const std::string& folder, const std::string& name) : file(folder, name + ".mutex") {}

  const tSharedFile& getFile() const { return file; }
  bool lock() override { return file.lock(tSharedFile::tLockKind::kExclusive); }
  bool tryLock() override { return file.tryLock(tSharedFile::tLockKind::kExclusive); }
  void unlock() override { file.unlock(); }

 private:
  tSharedFile file;
};

}  // namespace

std::unique_ptr<iNamedMutex> openNamedMutex(const std::string& folder, const std::string& name, tOpenFailure* failure) {
  auto mutex = std::make_unique<tFileMutex>(folder, name);
  if (mutex->getFile().isOpen()) return mutex;
  if (failure) *failure = mutex->getFile().openFailure();
  return nullptr;
}

}  // namespace nOS
