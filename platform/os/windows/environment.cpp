#include "platform/os/environment.h"

#include <windows.h>

namespace nOS {

// The process's own environment, not the copy that each C run time takes of it at start-up.
std::optional<std::string> getEnvironmentVariable(const char* name) {
  std::string value;
  for (DWORD needed = GetEnvironmentVariableA(name, nullptr, 0); needed != 0;) {
    value.resize(needed);
    needed = GetEnvironmentVariableA(name, value.data(), needed);
    if (needed < value.size()) return value.substr(0, needed);
  }
  return std::nullopt;
}

bool environmentVariableEquals(const char* name, std::string_view value) {
  char actual[MAX_PATH];
  if (value.empty() || value.size() >= sizeof actual) return getEnvironmentVariable(name) == value;
  return GetEnvironmentVariableA(name, actual, sizeof actual) == value.size() &&
         value.compare(0, value.size(), actual, value.size()) == 0;
}

void setEnvironmentVariable(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

}  // namespace nOS
