// The library's version, and the check that a calling component makes against it.
#pragma once

#include "platform/versions/versions.h"

namespace nRELVO100 {

// Neither reads nor writes the status.
RELVOU_API tYZVersion getCurrentVersion(i32& status);
RELVOU_API tYZVersion getOldestCompatibleVersion(i32& status);

// Fails the status, and traces a warning, unless this library can serve a caller that was built for the versions from
// oldest to newest. The component is the caller's name for that warning, and may be null.
RELVOU_API void compareVersion(const tYZVersion& newest, const tYZVersion& oldest, i32& status, const char* component);

// Traces a warning for each of the platform's libraries that is not of a version this one was built for.
void checkDependencyVersions();

}  // namespace nRELVO100
