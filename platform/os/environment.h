#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace nOS {

// Names the directory that holds what an installed platform would.
inline constexpr char kPlatformDirectoryVariable[] = "RELVOU_PLATFORM_DIR";

PLATFORM_API std::optional<std::string> getEnvironmentVariable(const char* name);

// Without allocating, for a check on every request.
PLATFORM_API bool environmentVariableEquals(const char* name, std::string_view value);

// A null value removes the variable. Child processes inherit the change.
PLATFORM_API void setEnvironmentVariable(const char* name, const char* value);

}  // namespace nOS
