#include "platform/os/namedMutexes.h"

#include <string>

#include "platform/os/files.h"
#include "platform/os/windows/kernelObjects.h"
#include "platform/os/windows/lastError.h"
#include "platform/os/windows/widePaths.h"

namespace nOS {
namespace {

class tKernelMutex : public iNamedMutex {
 public:
  tKernelMutex(tHandle mutex, std::string name) : mutex(std::move(mutex)), name(std::move(name)) {}
  ~tKernelMutex() override {
    if (held) ReleaseMutex(mutex.get());
  }

  bool lock() override { return lockWithin(INFINITE); }
  bool tryLock() override { return lockWithin(0); }

  void unlock() override {
    held = false;
    ReleaseMutex(mutex.get());
  }

  bool isRefusedForMemory() const override { return openOutcomeOf(error) == tOpenOutcome::kOutOfMemory; }
  std::string describeRefusal() const override {
    return "the mutex " + name + ": the system cannot wait for it: " + describeError(error);
  }

 private:
  // A mutex whose holder ended is handed on as abandoned, and is ours all the same.
  bool lockWithin(DWORD milliseconds) {
    const DWORD outcome = WaitForSingleObject(mutex.get(), milliseconds);
    held = outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED;
    if (outcome == WAIT_FAILED) error = GetLastError();
    return held;
  }

  const tHandle mutex;
  const std::string name;
  bool held = false;
  DWORD error = ERROR_SUCCESS;
};

}  // namespace

std::unique_ptr<iNamedMutex> openNamedMutex(const std::string& folder, const std::string& name, tOpenFailure* failure) {
  tOpenFailure own;
  tOpenFailure& why = failure ? *failure : own;
  const tOpenedFile scope = openSharedFolder(folder);
  if (!scope.handle) {
    why = {scope.outcome, scope.refusal, toNativePath(folder)};
    return nullptr;
  }
  // Waiting and releasing is all that anyone does with it.
  constexpr DWORD kRights = SYNCHRONIZE | MUTEX_MODIFY_STATE;
  tHandle mutex = createNamedObject(
      "Global", reinterpret_cast<HANDLE>(scope.handle.get()), name, kRights,
      [](auto* attributes, const char* fullName) { return CreateMutexExA(attributes, fullName, 0, kRights); });
  if (!mutex) {
    const tOpenOutcome outcome = openOutcomeOf(GetLastError());
    const bool isShortOfSomething = outcome == tOpenOutcome::kExhausted || outcome == tOpenOutcome::kOutOfMemory;
    why = {isShortOfSomething ? outcome : tOpenOutcome::kDenied, tRefusal::kNone, toNativePath(folder)};
    return nullptr;
  }
  return std::make_unique<tKernelMutex>(std::move(mutex), name);
}

}  // namespace nOS
