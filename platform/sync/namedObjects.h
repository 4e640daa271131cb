// Private to the platform: where named mutexes and shared memory live.
#pragma once

#include <string>

#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/status/guarded.h"

// Gives the pointer that open(folder) makes, and records a failure if it is null. The folder lies in the platform's
// directory, which is what scopes the names to it.
template <typename tOpen>
auto openNamedObject(nQVTRAK100::tStatus2& status, tOpen open) {
  return guarded(status, [&]() -> decltype(open(std::string())) {
    const std::optional<std::string> directory = nOS::getPlatformDirectory();
    if (!directory) {
      status.setCode(kStatusNoPlatformDirectory);
      return nullptr;
    }
    const std::string folder = *directory + "/run";
    if (nOS::makeSharedFolder(folder) == nOS::tOpenOutcome::kRefused) {
      status.setCode(kStatusUnsafePlatformDirectory);
      return nullptr;
    }
    auto object = open(folder);
    if (!object) status.setCode(kStatusNamedObjectUnavailable);
    return object;
  });
}
