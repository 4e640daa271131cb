#include "support/tChildProcess.h"

#include <windows.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/os/environment.h"
#include "support/machine.h"

namespace {

HANDLE asHandle(std::intptr_t number) { return reinterpret_cast<HANDLE>(number); }

// The job of this process's children, which ends them when the process ends and the system closes its one handle, as
// it does however the process ends. A child may leave its parent's job for one of its own, so that its children end
// with it, where a system has no jobs within jobs.
HANDLE childrensJob() {
  static const HANDLE job = [] {
    const HANDLE made = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    if (made && !SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      CloseHandle(made);
      return HANDLE{};
    }
    return made;
  }();
  if (!job) throw std::runtime_error("no job for the children: error " + std::to_string(GetLastError()));
  return job;
}

// Starts the child suspended, so that it has done nothing, started no child of its own either, before it is in the
// job. A job that lets no child leave it is taken as it is.
DWORD startInJob(const char* program, std::string& command, STARTUPINFOA& startup, PROCESS_INFORMATION& started) {
  const HANDLE job = childrensJob();
  const auto start = [&](DWORD flags) {
    return CreateProcessA(program, command.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | flags, nullptr, nullptr,
                          &startup, &started)
               ? ERROR_SUCCESS
               : GetLastError();
  };
  DWORD error = start(CREATE_BREAKAWAY_FROM_JOB);
  if (error == ERROR_ACCESS_DENIED) error = start(0);
  if (error != ERROR_SUCCESS) return error;
  if (!AssignProcessToJobObject(job, started.hProcess)) {
    error = GetLastError();
    TerminateProcess(started.hProcess, 1);
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return error;
  }
  ResumeThread(started.hThread);
  return ERROR_SUCCESS;
}

}  // namespace

void endWithParent() {}

std::string becomeAnotherAccount(const std::string&, const std::vector<std::string>&) {
  return "another account would need its password";
}

// The system hands ids out again in its own time.
bool preferIdForNextProcess(std::uint32_t) { return false; }

std::intptr_t forkChild(int (*)(), bool) { return 0; }
int waitForForkedChild(std::intptr_t) { return -1; }
void killForkedChild(std::intptr_t) {}

// Windows hands out handles as small multiples of 4. Calls the visit with each handle of a file or folder in the folder
// and its flags: where asked, of the folder itself and of all below it too.
template <typename tVisit>
void visitHandlesIn(const std::string& folder, bool below, tVisit visit) {
  namespace fs = std::filesystem;
  const std::wstring inside = fs::canonical(folder).wstring();
  const auto isInside = [&](std::wstring path) {
    if (path.rfind(L"\\\\?\\", 0) == 0) path.erase(0, 4);
    const auto isFolder = [&](std::size_t length) {
      return CompareStringOrdinal(path.c_str(), static_cast<int>(length), inside.c_str(), -1, TRUE) == CSTR_EQUAL;
    };
    if (below) {
      return path.size() >= inside.size() && isFolder(inside.size()) &&
             (path.size() == inside.size() || path[inside.size()] == L'\\');
    }
    const std::size_t separator = path.find_last_of(L'\\');
    return separator != std::wstring::npos && isFolder(separator);
  };
  for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
    const HANDLE handle = reinterpret_cast<HANDLE>(value);
    DWORD flags = 0;
    wchar_t path[MAX_PATH];
    if (!GetHandleInformation(handle, &flags) || GetFileType(handle) != FILE_TYPE_DISK) continue;
    const DWORD length = GetFinalPathNameByHandleW(handle, path, MAX_PATH, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= MAX_PATH || !isInside(path)) continue;
    visit(handle, flags);
  }
}

tFilesHeld filesHeldIn(const std::string& folder) {
  tFilesHeld held;
  visitHandlesIn(folder, false, [&](HANDLE, DWORD flags) {
    ++held.open;
    held.inheritable += (flags & HANDLE_FLAG_INHERIT) != 0;
  });
  return held;
}

// A process cannot run another program in its place.
void becomeRole(const std::string&) {}

void endAfter(unsigned seconds) {
  std::thread([seconds] {
    Sleep(seconds * 1000);
    TerminateProcess(GetCurrentProcess(), 1);
  }).detach();
}

// A process runs out of real handles only after about 16.7 million, which Wine took five minutes to hand out on a busy
// machine: longer than a test may take. So this uses up the C run time's table of descriptors, which each file that
// the library reads as a stream needs.
bool useUpDescriptors() { return takeEveryDescriptor(); }

bool unshareProcessIds() { return false; }

bool closeDescriptorsAboveStandard() {
  const std::optional<std::string> directory = nOS::getEnvironmentVariable(nOS::kPlatformDirectoryVariable);
  if (!directory) return false;
  visitHandlesIn(*directory, true, [](HANDLE handle, DWORD) { CloseHandle(handle); });
  return true;
}

bool refusesToMoveHeldFiles() { return true; }

tChildProcess::tChildProcess(const std::string& role, const std::vector<std::string>& arguments) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  HANDLE toChild;
  HANDLE fromChild;
  if (!CreatePipe(&startup.hStdInput, &toChild, nullptr, 0) ||
      !CreatePipe(&fromChild, &startup.hStdOutput, nullptr, 0)) {
    throw std::runtime_error("no pipes");
  }
  SetHandleInformation(startup.hStdInput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(startup.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string command = '"' + std::string(program) + "\" " + kChildRoleOption + ' ' + role;
  for (const std::string& argument : arguments) command += " \"" + argument + '"';

  // Under load, Wine now and then fails a start with ERROR_INTERNAL_ERROR: the new process ended in Wine's own
  // start-up, and a program that does nothing but start children and end them gets it as well. None of the child has
  // run, so it is started again.
  PROCESS_INFORMATION started;
  DWORD error = ERROR_INTERNAL_ERROR;
  for (int attempt = 0; attempt < 4 && error == ERROR_INTERNAL_ERROR; ++attempt) {
    error = startInJob(program, command, startup, started);
  }
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  if (error != ERROR_SUCCESS) {
    CloseHandle(toChild);
    CloseHandle(fromChild);
    throw std::runtime_error("cannot start " + role + ": error " + std::to_string(error));
  }

  CloseHandle(started.hThread);
  process = reinterpret_cast<std::intptr_t>(started.hProcess);
  input = reinterpret_cast<std::intptr_t>(toChild);
  output = reinterpret_cast<std::intptr_t>(fromChild);
}

tChildProcess::~tChildProcess() {
  kill();
  CloseHandle(asHandle(output));
}

void tChildProcess::writeLine(const std::string& line) {
  DWORD written;
  if (!WriteFile(asHandle(input), (line + '\n').c_str(), line.size() + 1, &written, nullptr)) {
    throw std::runtime_error("the child is gone");
  }
}

bool tChildProcess::readByte(char& byte) {
  DWORD count = 0;
  return ReadFile(asHandle(output), &byte, 1, &count, nullptr) && count == 1;
}

int tChildProcess::wait() {
  CloseHandle(asHandle(input));
  const HANDLE child = asHandle(std::exchange(process, 0));
  DWORD exitCode = 0;
  WaitForSingleObject(child, INFINITE);
  GetExitCodeProcess(child, &exitCode);
  CloseHandle(child);
  return static_cast<int>(exitCode);
}

void tChildProcess::kill() {
  if (process == 0) return;
  TerminateProcess(asHandle(process), 1);
  wait();
}

namespace {

using tSuspension = LONG(WINAPI*)(HANDLE);

tSuspension findSuspension(const char* name) {
  return reinterpret_cast<tSuspension>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

}  // namespace

// Every thread of the child, as a debugger suspends them.
bool tChildProcess::stop() {
  const tSuspension suspend = findSuspension("NtSuspendProcess");
  return suspend && suspend(asHandle(process)) >= 0;
}

void tChildProcess::resume() {
  if (const tSuspension resumeAll = findSuspension("NtResumeProcess")) resumeAll(asHandle(process));
}
