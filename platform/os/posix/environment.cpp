#include "platform/os/environment.h"

#include <cstdlib>

namespace nOS {

std::optional<std::string> getEnvironmentVariable(const char* name) {
  const char* const value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

bool environmentVariableEquals(const char* name, std::string_view value) {
  const char* const actual = std::getenv(name);
  return actual && actual == value;
}

void setEnvironmentVariable(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }

}  // namespace nOS
