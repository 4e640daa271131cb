#include "platform/os/namedMutexes.h"

#include "platform/os/files.h"
#include "platform/os/windows/kernelObjects.h"
#include "platform/os/windows/widePaths.h"

namespace nOS {
namespace {

class tKernelMutex : public iNamedMutex {
 public:
  explicit tKernelMutex(tHandle mutex) : mutex(std::move(mutex)) {}
  ~tKernelMutex() override {
    if (held) ReleaseMutex(mutex.get());
  }

  bool lock() override { return lockWithin(INFINITE); }
  bool tryLock() override { return lockWithin(0); }

  void unlock() override {
    held = false;
    ReleaseMutex(mutex.get());
  }

 private:
  // A mutex whose holder ended is handed on as abandoned, and is ours all the same.
  bool lockWithin(DWORD milliseconds) {
    const DWORD outcome = WaitForSingleObject(mutex.get(), milliseconds);
    held = outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED;
    return held;
  }

  const tHandle mutex;
  bool held = false;
};

tHandle openFolder(const std::string& path) {
  if (makeSharedFolder(path) != tOpenOutcome::kOpened) return nullptr;
  const HANDLE folder = CreateFileW(toWidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  return tHandle(folder == INVALID_HANDLE_VALUE ? nullptr : folder);
}

}  // namespace

std::unique_ptr<iNamedMutex> openNamedMutex(const std::string& folder, const std::string& name) {
  const tHandle scope = openFolder(folder);
  if (!scope) return nullptr;
  // Waiting and releasing is all that anyone does with it.
  constexpr DWORD kRights = SYNCHRONIZE | MUTEX_MODIFY_STATE;
  tHandle mutex = createNamedObject("Global", scope.get(), name, kRights, [](auto* attributes, const char* fullName) {
    return CreateMutexExA(attributes, fullName, 0, kRights);
  });
  if (!mutex) return nullptr;
  return std::make_unique<tKernelMutex>(std::move(mutex));
}

}  // namespace nOS
