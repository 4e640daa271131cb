#include "platform/os/processes.h"

#include <windows.h>

namespace nOS {
namespace {

bool isUnknown(DWORD id) {
  if (GetProcessVersion(id) != 0) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_INVALID_PARAMETER;
}

// The id stays known for as long as anyone has a handle of the process.
bool hasEnded(DWORD id) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (!process) return false;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

}  // namespace

u32 getProcessId() { return GetCurrentProcessId(); }

// To the system, 0 means the calling process.
bool isProcessDead(u32 id) { return id == 0 || isUnknown(id) || hasEnded(id); }

}  // namespace nOS
