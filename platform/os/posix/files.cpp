#include "platform/os/files.h"

#include <sys/stat.h>

#include <algorithm>

namespace nOS {

std::string toNativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

tFile openForReading(const std::string& path) {
  tFile file(std::fopen(toNativePath(path).c_str(), "rbe"));
  struct stat information;
  if (file && fstat(fileno(file.get()), &information) == 0 && S_ISDIR(information.st_mode)) file.reset();
  return file;
}

bool pathExists(const std::string& path) {
  struct stat information;
  return lstat(toNativePath(path).c_str(), &information) == 0;
}

}  // namespace nOS
