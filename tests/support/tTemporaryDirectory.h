#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/environment.h"

// A new, empty directory that is removed with all it holds.
class tTemporaryDirectory {
 public:
  tTemporaryDirectory();
  tTemporaryDirectory(const tTemporaryDirectory&) = delete;
  tTemporaryDirectory& operator=(const tTemporaryDirectory&) = delete;
  ~tTemporaryDirectory();

  const std::filesystem::path& path() const { return root; }

  // Makes the folders on the way, and returns the file's full path, in UTF-8.
  std::string write(const std::filesystem::path& name, std::string_view bytes) const;

 private:
  std::filesystem::path root;
};

std::string readFile(const std::filesystem::path& path);

// As the library's paths are on every system.
inline std::string utf8PathOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Sets an environment variable, or with null removes it, for a scope.
class tScopedVariable {
 public:
  tScopedVariable(const char* name, const char* value) : name(name), before(nOS::getEnvironmentVariable(name)) {
    nOS::setEnvironmentVariable(name, value);
  }
  tScopedVariable(const tScopedVariable&) = delete;
  tScopedVariable& operator=(const tScopedVariable&) = delete;
  ~tScopedVariable() { nOS::setEnvironmentVariable(name, before ? before->c_str() : nullptr); }

 private:
  const char* name;
  std::optional<std::string> before;
};

// For its scope, the children that start load the stand-in for a file system that refuses locks, where there is one
// (support/posix/refuseLocks.c says how to make it refuse), with the sanitizers told to let it come first.
class tLockRefusals {
 public:
#ifdef RELVOU_REFUSE_LOCKS_LIBRARY
  static constexpr bool kIsThere = true;
  tLockRefusals()
      : preload("LD_PRELOAD", RELVOU_REFUSE_LOCKS_LIBRARY),
        sanitizers("ASAN_OPTIONS",
                   (nOS::getEnvironmentVariable("ASAN_OPTIONS").value_or("") + ":verify_asan_link_order=0").c_str()) {}

 private:
  tScopedVariable preload;
  tScopedVariable sanitizers;
#else
  static constexpr bool kIsThere = false;
  tLockRefusals() {}  // so that an object for a scope counts as used
#endif
};
