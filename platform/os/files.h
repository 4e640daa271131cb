// Paths are in the system's code page and may use backslashes on every system.
#pragma once

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace nOS {

struct tFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using tFile = std::unique_ptr<std::FILE, tFileCloser>;

// The path as the system's own calls want it.
PLATFORM_API std::string toNativePath(std::string path);

// Opens a file for reading bytes; null when that fails or the path is a directory. Throws std::bad_alloc when memory
// runs out, the system's included, so that a caller need not take that for a file that cannot be read.
PLATFORM_API tFile openForReading(const std::string& path);

// As std::fseek and std::ftell, with 64 bits on every system: false and -1 on a failure.
PLATFORM_API bool seek(std::FILE* file, i64 offset, int origin);
PLATFORM_API i64 tell(std::FILE* file);

// Whether anything is there, readable or not.
PLATFORM_API bool pathExists(const std::string& path);

// Nothing when the file cannot be read. Throws std::bad_alloc as openForReading does.
inline std::optional<std::string> readWholeFile(const std::string& path) {
  const tFile file = openForReading(path);
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) bytes.append(buffer, count);
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

// Creates or overwrites a file, and returns when the bytes are on the disk. Throws std::bad_alloc as openForReading
// does.
PLATFORM_API bool writeFileDurably(const std::string& path, std::string_view bytes);

// Renames a file over another in one step: whatever happens, the target is the old file or the new one.
PLATFORM_API bool replaceFile(const std::string& source, const std::string& target);

// For the systems' files: after a call of the C library that failed, throws std::bad_alloc if it ran out of memory.
inline void throwIfOutOfMemory() {
  if (errno == ENOMEM) throw std::bad_alloc();
}

}  // namespace nOS
