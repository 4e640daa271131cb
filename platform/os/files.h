// Paths are in the system's code page and may use backslashes on every system.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/base/types.h"

namespace nOS {

struct tFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using tFile = std::unique_ptr<std::FILE, tFileCloser>;

// The path as the system's own calls want it.
PLATFORM_API std::string toNativePath(std::string path);

// Opens a file for reading bytes; null when that fails or the path is a directory.
PLATFORM_API tFile openForReading(const std::string& path);

// Whether anything is there, readable or not.
PLATFORM_API bool pathExists(const std::string& path);

}  // namespace nOS
