#include "platform/os/modules.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "platform/os/files.h"
#include "platform/text/utf8.h"

namespace nOS {

tModuleHandle loadModule(std::u16string_view path) {
  bool isExhausted = false;
  return tryLoadModule(path, isExhausted);
}

tModuleHandle tryLoadModule(std::u16string_view path, bool& isExhausted) {
  isExhausted = false;
  // For dlopen an empty path means the program itself.
  if (path.empty()) return nullptr;
  const std::string native = toNativePath(nQVTQXS100::toUTF8(path));
  // dlopen sets no errno of its own, but an allocation or an open that fails in it does.
  errno = 0;
  const tModuleHandle module = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module && errno == ENOMEM) throw std::bad_alloc();
  isExhausted = !module && (errno == EMFILE || errno == ENFILE);
  return module;
}

tModuleHandle holdLoadedModule(std::u16string_view name) {
  return name.empty() ? nullptr : dlopen(nQVTQXS100::toUTF8(name).c_str(), RTLD_NOW | RTLD_NOLOAD);
}

tModuleHandle getProgramModule() { return dlopen(nullptr, RTLD_NOW); }

void unloadModule(tModuleHandle module) { dlclose(module); }

void* findSymbol(tModuleHandle module, const char* name) { return module ? dlsym(module, name) : nullptr; }

bool getModuleFileName(const void* address, char* buffer, std::size_t size) {
  Dl_info information;
  return dladdr(address, &information) && std::snprintf(buffer, size, "%s", information.dli_fname) > 0;
}

}  // namespace nOS
