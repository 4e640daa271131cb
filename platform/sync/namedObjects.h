// Private to the platform: where named mutexes and shared memory live.
#pragma once

#include <string>
#include <type_traits>

#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/namedMutexes.h"
#include "platform/os/tSharedFile.h"
#include "platform/status/guarded.h"

// Whether a folder or file of run/ that is not open is a failure of its own: one that is not to be trusted, or what the
// system ran out of. The rest is the caller's to judge, as a mark that cannot be opened is.
inline bool isOwnFailure(nOS::tOpenOutcome outcome) {
  using enum nOS::tOpenOutcome;
  return outcome == kRefused || outcome == kExhausted || outcome == kOutOfMemory;
}

// Records such a failure, naming the folder or file: -88601, -50353 or -50352. Anything else is -50103.
void recordOpenFailure(const nOS::tOpenFailure& failure, nQVTRAK100::tStatus2& status);

// Where a failure is recorded: the file of the platform and a line that tells it from the others there.
struct tFailureSite {
  const char* unit;
  u32 line;
};

// Records a lock that the system refused, as a file system without locks refuses every one: -50352 where it ran out of
// memory, -50353 where it had no descriptor or handle left for the process, else -50103, each naming the file or the
// mutex and the system's words. Nothing of it is kept: the next call asks again.
void recordLockRefusal(const nOS::tSharedFile& file, const tFailureSite& site, nQVTRAK100::tStatus2& status);
void recordLockRefusal(const nOS::iNamedMutex& mutex, const tFailureSite& site, nQVTRAK100::tStatus2& status);

// Records a file of run/ that the system would not write or grow, as on a full disk: -50103 naming it and giving the
// system's words.
void recordWriteFailure(const nOS::tSharedFile& file, const tFailureSite& site, nQVTRAK100::tStatus2& status);

namespace nNamedObjects {

// open(folder, failure) says itself why it gives null; the failure of an object that is made but not open, such as
// a tSharedFile, is its own.
template <typename tOpen>
auto openIn(tOpen& open, const std::string& folder, nOS::tOpenFailure& failure) {
  if constexpr (std::is_invocable_v<tOpen&, const std::string&, nOS::tOpenFailure&>) {
    return open(folder, failure);
  } else {
    auto object = open(folder);
    if constexpr (requires { object->openFailure(); }) {
      if (object) failure = object->openFailure();
    }
    return object;
  }
}

}  // namespace nNamedObjects

// Gives the pointer that open(folder) makes, and records a failure if it is null, or if it is not open for one of the
// reasons above. The folder lies in the platform's directory, which is what scopes the names to it.
template <typename tOpen>
auto openNamedObject(nQVTRAK100::tStatus2& status, tOpen open) {
  using tObject = decltype(nNamedObjects::openIn(open, std::string(), std::declval<nOS::tOpenFailure&>()));
  return guarded(status, [&]() -> tObject {
    const std::optional<std::string> directory = nOS::getPlatformDirectory();
    if (!directory) {
      status.setCode(kStatusNoPlatformDirectory);
      return nullptr;
    }
    const std::string folder = *directory + "/run";
    if (const nOS::tOpenedFile opened = nOS::openSharedFolder(folder); isOwnFailure(opened.outcome)) {
      recordOpenFailure({opened.outcome, opened.refusal, nOS::toNativePath(folder)}, status);
      return nullptr;
    }
    nOS::tOpenFailure failure;
    auto object = nNamedObjects::openIn(open, folder, failure);
    if (isOwnFailure(failure.outcome) || !object) recordOpenFailure(failure, status);
    return object;
  });
}
