#include "platform/os/environment.h"

#include <windows.h>

#include <array>

#include "platform/os/windows/widePaths.h"

namespace nOS {
namespace {

// The names are the library's own, in ASCII.
constexpr std::size_t kLongestName = 64;
using tWideName = std::array<wchar_t, kLongestName>;

bool widenName(const char* name, tWideName& wide) {
  std::size_t length = 0;
  for (; name[length] != '\0'; ++length) {
    if (length + 1 == wide.size()) return false;
    wide[length] = static_cast<unsigned char>(name[length]);
  }
  wide[length] = L'\0';
  return true;
}

// Whether the UTF-16 text and the UTF-8 one are the same characters, without converting either.
bool isSameText(std::wstring_view wide, std::string_view narrow) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    }
    constexpr char32_t kLeadOfCount[] = {0, 0, 0xC0, 0xE0, 0xF0};
    char bytes[4];
    const std::size_t count = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    bytes[0] = static_cast<char>(kLeadOfCount[count] | (c >> (6 * (count - 1))));
    for (std::size_t k = 1; k < count; ++k) bytes[k] = static_cast<char>(0x80 | ((c >> (6 * (count - 1 - k))) & 0x3F));
    if (narrow.substr(at, count) != std::string_view(bytes, count)) return false;
    at += count;
  }
  return at == narrow.size();
}

}  // namespace

// The process's own environment, not the copy that each C run time takes of it at start-up.
std::optional<std::string> getEnvironmentVariable(const char* name) {
  tWideName wideName;
  if (!widenName(name, wideName)) return std::nullopt;
  std::wstring value;
  for (DWORD needed = GetEnvironmentVariableW(wideName.data(), nullptr, 0); needed != 0;) {
    value.resize(needed);
    needed = GetEnvironmentVariableW(wideName.data(), value.data(), needed);
    if (needed < value.size()) return fromWide(std::wstring_view(value.data(), needed));
  }
  return std::nullopt;
}

bool environmentVariableEquals(const char* name, std::string_view value) {
  tWideName wideName;
  wchar_t actual[MAX_PATH];
  if (!widenName(name, wideName)) return false;
  SetLastError(ERROR_SUCCESS);
  const DWORD length = GetEnvironmentVariableW(wideName.data(), actual, MAX_PATH);
  if (length >= MAX_PATH) return getEnvironmentVariable(name) == value;
  return GetLastError() != ERROR_ENVVAR_NOT_FOUND && isSameText(std::wstring_view(actual, length), value);
}

void setEnvironmentVariable(const char* name, const char* value) {
  tWideName wideName;
  if (!widenName(name, wideName)) return;
  SetEnvironmentVariableW(wideName.data(), value ? toWide(value).c_str() : nullptr);
}

}  // namespace nOS
