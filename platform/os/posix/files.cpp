#include "platform/os/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace nOS {

std::string toNativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

tFile openForReading(const std::string& path) {
  tFile file(std::fopen(toNativePath(path).c_str(), "rbe"));
  if (!file) throwIfOutOfMemory();
  struct stat information;
  if (file && fstat(fileno(file.get()), &information) == 0 && S_ISDIR(information.st_mode)) file.reset();
  return file;
}

bool seek(std::FILE* file, i64 offset, int origin) { return fseeko(file, offset, origin) == 0; }

i64 tell(std::FILE* file) { return ftello(file); }

bool pathExists(const std::string& path) {
  struct stat information;
  return lstat(toNativePath(path).c_str(), &information) == 0;
}

bool writeFileDurably(const std::string& path, std::string_view bytes) {
  const tFile file(std::fopen(toNativePath(path).c_str(), "wbe"));
  if (!file) throwIfOutOfMemory();
  return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
         std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
}

// The new file takes over the old one's permissions.
bool replaceFile(const std::string& source, const std::string& target) {
  const std::string from = toNativePath(source);
  const std::string to = toNativePath(target);
  struct stat information;
  if (stat(to.c_str(), &information) == 0) chmod(from.c_str(), information.st_mode & 0777);
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace nOS
