#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace nOS {

// Names the directory that holds what an installed platform would.
inline constexpr char kPlatformDirectoryVariable[] = "RELVOU_PLATFORM_DIR";

// UTF-8 on every system.
PLATFORM_API std::optional<std::string> getEnvironmentVariable(const char* name);

// None when the variable is unset or empty, which every user of the directory reports as kStatusNoPlatformDirectory.
inline std::optional<std::string> getPlatformDirectory() {
  std::optional<std::string> directory = getEnvironmentVariable(kPlatformDirectoryVariable);
  return directory && !directory->empty() ? directory : std::nullopt;
}

// Without allocating, for a check on every request.
PLATFORM_API bool environmentVariableEquals(const char* name, std::string_view value);

// The value is UTF-8; null removes the variable. Child processes inherit the change.
PLATFORM_API void setEnvironmentVariable(const char* name, const char* value);

}  // namespace nOS
