#include "platform/os/systemRegistry.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace nOS {
namespace {

struct tKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};

// The registry does not promise a terminator.
std::u16string upToTerminator(const std::vector<wchar_t>& buffer, std::size_t length) {
  return std::u16string(buffer.begin(), buffer.begin() + length).c_str();
}

}  // namespace

bool hasSystemRegistry() { return true; }

std::optional<tRegistryKey> readSystemRegistryKey(const std::string& path, tRegistryView view) {
  const REGSAM access = KEY_QUERY_VALUE | (view == tRegistryView::k32Bit ? KEY_WOW64_32KEY : 0);
  HKEY key = nullptr;
  const std::wstring widePath(path.begin(), path.end());  // key paths are ASCII
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, widePath.c_str(), 0, access, &key) != ERROR_SUCCESS) return std::nullopt;
  const std::unique_ptr<HKEY__, tKeyCloser> closer(key);

  DWORD count = 0;
  DWORD longestName = 0;
  DWORD mostBytes = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName, &mostBytes, nullptr,
                   nullptr);
  std::vector<wchar_t> name(longestName + 1);
  std::vector<wchar_t> text(mostBytes / sizeof(wchar_t) + 1);

  tRegistryKey values;
  for (DWORD index = 0; index < count; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    DWORD type = REG_NONE;
    const LSTATUS result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                         reinterpret_cast<BYTE*>(text.data()), &bytes);
    if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
      values.emplace(upToTerminator(name, nameLength), upToTerminator(text, bytes / sizeof(wchar_t)));
    }
  }
  return values;
}

}  // namespace nOS
