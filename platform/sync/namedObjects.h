// Private to the platform: where named mutexes and shared memory live.
#pragma once

#include <string>

#include "platform/os/environment.h"
#include "platform/status/guarded.h"

// Gives the pointer that open(folder) makes, and records a failure if it is null. The folder lies in the platform's
// directory, which is what scopes the names to it.
template <typename tOpen>
auto openNamedObject(nQVTRAK100::tStatus2& status, tOpen open) {
  return guarded(status, [&] {
    const std::string directory = nOS::getEnvironmentVariable(nOS::kPlatformDirectoryVariable).value_or("");
    auto object = directory.empty() ? nullptr : open(directory + "/run");
    if (!object) status.setCode(kStatusNamedObjectUnavailable);
    return object;
  });
}
