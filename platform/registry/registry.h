// The machine's registry: the system's on Windows, and on Linux, which has none, registry.json in the platform
// directory. A registry picks the libraries that every caller loads, so on Windows no file takes the place of the
// system's: only an administrator may write that.
//
//   {"Software\\Maker": {"Path": "%PlatformLibraryFolder%"}, "Software\\WOW6432Node\\Maker": {...}}
//
// The 32-bit view lies under WOW6432Node, as on Windows. At the start of a value, %PlatformLibraryFolder% stands for
// the folder of the platform's library, with a closing separator.
#pragma once

#include "platform/os/systemRegistry.h"

namespace nRegistry {

using nOS::tRegistryKey;
using nOS::tRegistryView;

// A key of HKEY_LOCAL_MACHINE, such as "Software\\Maker"; none when it is not there, or when registry.json cannot be
// opened for now: *isExhausted, where given, then says that the system had no descriptor left, which passes, so that
// the caller can try again rather than take the key for missing. May throw std::bad_alloc.
PLATFORM_API std::optional<tRegistryKey> readKey(const std::string& path, tRegistryView view,
                                                 bool* isExhausted = nullptr);

}  // namespace nRegistry
