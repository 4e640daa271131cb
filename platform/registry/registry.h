// The machine's registry. A platform directory may bring its own, in registry.json, which then takes the place of the
// system's. That is the only one on Linux, and on Windows it lets a directory be used without installing anything.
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

// A key of HKEY_LOCAL_MACHINE, such as "Software\\Maker"; none when it is not there. May throw std::bad_alloc.
PLATFORM_API std::optional<tRegistryKey> readKey(const std::string& path, tRegistryView view);

}  // namespace nRegistry
