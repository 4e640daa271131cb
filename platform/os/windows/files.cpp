#include "platform/os/files.h"

#include <windows.h>

#include <algorithm>

#include "platform/os/windows/lastError.h"

namespace nOS {

std::string toNativePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

tFile openForReading(const std::string& path) {
  tFile file(std::fopen(path.c_str(), "rb"));
  if (!file) throwIfOutOfMemory();
  return file;
}

bool seek(std::FILE* file, i64 offset, int origin) { return _fseeki64(file, offset, origin) == 0; }

i64 tell(std::FILE* file) { return _ftelli64(file); }

bool pathExists(const std::string& path) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool writeFileDurably(const std::string& path, std::string_view bytes) {
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throwIfLastErrorIsOutOfMemory();
    return false;
  }
  DWORD written = 0;
  const bool isDone = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                      written == bytes.size() && FlushFileBuffers(file);
  CloseHandle(file);
  return isDone;
}

// A file cannot be replaced while it is open, and editors and virus scanners open files for a moment.
bool replaceFile(const std::string& source, const std::string& target) {
  constexpr int kAttempts = 50;
  constexpr DWORD kPauseInMilliseconds = 10;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (GetLastError() != ERROR_ACCESS_DENIED && GetLastError() != ERROR_SHARING_VIOLATION) break;
    Sleep(kPauseInMilliseconds);
  }
  return false;
}

}  // namespace nOS
