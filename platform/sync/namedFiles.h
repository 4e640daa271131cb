// Private to the platform: the files behind named mutexes and shared memory.
#pragma once

#include <memory>
#include <string>

#include "platform/os/environment.h"
#include "platform/os/tSharedFile.h"
#include "platform/status/guarded.h"

// Null on a failure. The files lie in the platform's directory, which is what scopes the names to it.
inline std::unique_ptr<nOS::tSharedFile> openNamedFile(const char* name, const char* extension,
                                                       nQVTRAK100::tStatus2& status) {
  return guarded(status, [&]() -> std::unique_ptr<nOS::tSharedFile> {
    const std::string directory = nOS::getEnvironmentVariable(nOS::kPlatformDirectoryVariable).value_or("");
    if (!directory.empty()) {
      auto file = std::make_unique<nOS::tSharedFile>(directory + "/run", std::string(name) + extension);
      if (file->isOpen()) return file;
    }
    status.setCode(kStatusNamedObjectUnavailable);
    return nullptr;
  });
}
