#include "platform/os/modules.h"

#include <windows.h>

#include <algorithm>

#include "platform/os/windows/lastError.h"

namespace nOS {

tModuleHandle loadModule(std::u16string_view path) {
  std::wstring native(path.begin(), path.end());
  std::replace(native.begin(), native.end(), L'/', L'\\');
  // A library that is named with its folder finds its own dependencies there.
  const bool hasFolder = native.find(L'\\') != std::wstring::npos;
  const HMODULE module = LoadLibraryExW(native.c_str(), nullptr, hasFolder ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  if (!module) throwIfLastErrorIsOutOfMemory();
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
  HMODULE module = nullptr;
  return GetModuleHandleExA(kByAddress, static_cast<LPCSTR>(address), &module) &&
         GetModuleFileNameA(module, buffer, static_cast<DWORD>(size)) != 0;
}

}  // namespace nOS
