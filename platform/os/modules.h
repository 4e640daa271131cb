// Libraries that are loaded at run time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace nOS {

// The system's own handle: an HMODULE, or what dlopen returns.
using tModuleHandle = void*;

// Null when the library does not load. The path may use backslashes on every system. A name without a folder is looked
// for in the system's own order: on Windows the program's folder and the system's, never the current folder; on Linux
// the loader's search path, which takes in the current folder only where LD_LIBRARY_PATH names it or has an empty
// entry. Throws std::bad_alloc when memory runs out, the system's included, so
// that a caller need not take that for a library that cannot be loaded.
PLATFORM_API tModuleHandle loadModule(std::u16string_view path);

// As loadModule, and says whether the system had no descriptor or handle left to load it with: that passes, and the
// library may load at the next try.
PLATFORM_API tModuleHandle tryLoadModule(std::u16string_view path, bool& isExhausted);
PLATFORM_API void unloadModule(tModuleHandle module);

// As loadModule, but null for a library that is not loaded already.
PLATFORM_API tModuleHandle holdLoadedModule(std::u16string_view name);

// The running program, which is not to be unloaded.
PLATFORM_API tModuleHandle getProgramModule();

struct tModuleUnloader {
  void operator()(tModuleHandle module) const { unloadModule(module); }
};
using tModule = std::unique_ptr<void, tModuleUnloader>;

// Null when the module does not export the name.
PLATFORM_API void* findSymbol(tModuleHandle module, const char* name);

template <typename tFunction>
tFunction* findFunction(tModuleHandle module, const char* name) {
  return reinterpret_cast<tFunction*>(findSymbol(module, name));
}

// Writes the path of the module that the address lies in, in UTF-8 and cut to fit. False when there is none.
PLATFORM_API bool getModuleFileName(const void* address, char* buffer, std::size_t size);

// The folder of that module, with the separator at its end; empty when there is none. May throw std::bad_alloc.
PLATFORM_API std::u16string getModuleDirectory(const void* address);

}  // namespace nOS
