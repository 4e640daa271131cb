#include "platform/os/modules.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/text/utf8.h"

#include "platform/os/windows/lastError.h"

namespace nOS {

tModuleHandle loadModule(std::u16string_view path) {
  bool isExhausted = false;
  return tryLoadModule(path, isExhausted);
}

tModuleHandle tryLoadModule(std::u16string_view path, bool& isExhausted) {
  isExhausted = false;
  std::wstring native(path.begin(), path.end());
  std::replace(native.begin(), native.end(), L'/', L'\\');
  // A library that is named with its folder finds its own dependencies there.
  const bool hasFolder = native.find(L'\\') != std::wstring::npos;
  const HMODULE module = LoadLibraryExW(native.c_str(), nullptr,
                                        hasFolder ? LOAD_WITH_ALTERED_SEARCH_PATH : LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!module) throwIfLastErrorIsOutOfMemory();
  isExhausted = !module && openOutcomeOf(GetLastError()) == tOpenOutcome::kExhausted;
  return module;
}

tModuleHandle holdLoadedModule(std::u16string_view name) {
  HMODULE module = nullptr;
  GetModuleHandleExW(0, std::wstring(name.begin(), name.end()).c_str(), &module);
  return module;
}

tModuleHandle getProgramModule() { return GetModuleHandleW(nullptr); }

void unloadModule(tModuleHandle module) { FreeLibrary(static_cast<HMODULE>(module)); }

void* findSymbol(tModuleHandle module, const char* name) {
  return module ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)) : nullptr;
}

bool getModuleFileName(const void* address, char* buffer, std::size_t size) {
  constexpr DWORD kByAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  constexpr DWORD kLongestPath = 32768;
  HMODULE module = nullptr;
  wchar_t path[kLongestPath];
  if (size == 0 || !GetModuleHandleExW(kByAddress, static_cast<LPCWSTR>(address), &module)) return false;
  const DWORD length = GetModuleFileNameW(module, path, kLongestPath);
  if (length == 0 || length == kLongestPath) return false;
  const std::string text = nQVTQXS100::toUTF8(std::u16string_view(reinterpret_cast<const char16_t*>(path), length));
  *std::copy_n(text.begin(), std::min(text.size(), size - 1), buffer) = '\0';
  return true;
}

}  // namespace nOS
