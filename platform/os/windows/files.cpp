#include "platform/os/files.h"

#include <windows.h>

#include <algorithm>

namespace nOS {

std::string toNativePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

tFile openForReading(const std::string& path) { return tFile(std::fopen(path.c_str(), "rb")); }

bool pathExists(const std::string& path) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace nOS
