#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/text/tCaseInsensitiveBasicString.h"

namespace nOS {

enum class tRegistryView { kDefault, k32Bit };

// The string values of a key, by name.
using tRegistryKey = std::map<nQVTQXS100::tCaseInsensitiveBasicString, std::u16string>;

// Whether the system has a registry of its own: Windows has.
PLATFORM_API bool hasSystemRegistry();

// A key of HKEY_LOCAL_MACHINE; none when it cannot be opened, and on a system that has no registry.
std::optional<tRegistryKey> readSystemRegistryKey(const std::string& path, tRegistryView view);

}  // namespace nOS
