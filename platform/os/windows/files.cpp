#include "platform/os/files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// These need the above.
#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <new>
#include <string_view>

#include "platform/os/windows/kernelObjects.h"
#include "platform/os/windows/lastError.h"
#include "platform/os/windows/widePaths.h"

namespace nOS {
namespace {

constexpr DWORD kShareWithAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// For the files and the folder through which processes lock each other out: nobody renames or removes them while they
// are open, so that whoever opens the name later opens the same file.
constexpr DWORD kShareButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

DWORD sharingFor(tOpenPurpose purpose) { return purpose == tOpenPurpose::kShare ? kShareButDelete : kShareWithAll; }

// Editors and virus scanners open files for a moment, and a file that is open cannot be replaced.
constexpr int kAttempts = 50;
constexpr DWORD kPauseInMilliseconds = 10;

tOpenedFile refused(tRefusal refusal) { return {tFileHandle(), tOpenOutcome::kRefused, refusal}; }

// Opened as itself, a reparse point is never followed; it is refused here, as is all that is not a file on a disk:
// a folder, a pipe, a device. A file that the library writes has one name, so that writing it changes no other.
tOpenedFile admit(HANDLE file, tOpenPurpose purpose) {
  if (file == INVALID_HANDLE_VALUE) {
    const tOpenOutcome outcome = openOutcomeOf(GetLastError());
    return {tFileHandle(), outcome, outcome == tOpenOutcome::kRefused ? tRefusal::kLink : tRefusal::kNone};
  }
  tFileHandle handle(reinterpret_cast<std::intptr_t>(file));
  // A handle that cannot be asked for want of memory or handles, as Wine cannot ask one without a descriptor of its
  // own, is no file of the wrong kind: that passes.
  const auto unasked = [] {
    const tOpenOutcome outcome = openOutcomeOf(GetLastError());
    const bool passes = outcome == tOpenOutcome::kExhausted || outcome == tOpenOutcome::kOutOfMemory;
    return passes ? tOpenedFile{tFileHandle(), outcome} : refused(tRefusal::kWrongKind);
  };
  SetLastError(NO_ERROR);
  const DWORD type = GetFileType(file);
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return unasked();
  if (type != FILE_TYPE_DISK) return refused(tRefusal::kWrongKind);
  // Neither of these asks for the file's path, which Wine cannot give for a file of a folder that has moved.
  FILE_BASIC_INFO basic;
  FILE_STANDARD_INFO standard;
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
      !GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard)) {
    return unasked();
  }
  const DWORD attributes = basic.FileAttributes;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return refused(tRefusal::kLink);
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return refused(tRefusal::kWrongKind);
  if (purpose != tOpenPurpose::kRead && standard.NumberOfLinks != 1) return refused(tRefusal::kSecondName);
  return {std::move(handle), tOpenOutcome::kOpened};
}

bool writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Made anew, so that nothing that was there stands in for it, and written through to the disk.
tHandle createDraft(const std::wstring& target, std::wstring& draft) {
  static std::atomic<u32> drafts = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    draft = target + L'.' + std::to_wstring(GetCurrentProcessId()) + L'-' + std::to_wstring(++drafts) + L".new";
    const HANDLE file = CreateFileW(draft.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file != INVALID_HANDLE_VALUE) return tHandle(file);
    if (GetLastError() != ERROR_FILE_EXISTS) break;  // one that a killed process left
  }
  return nullptr;
}

bool moveOver(const std::wstring& source, const std::wstring& target) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (GetLastError() != ERROR_ACCESS_DENIED && GetLastError() != ERROR_SHARING_VIOLATION) break;
    Sleep(kPauseInMilliseconds);
  }
  return false;
}

}  // namespace

tFileHandle& tFileHandle::operator=(tFileHandle&& other) noexcept {
  if (this != &other) {
    if (handle != kNone) CloseHandle(reinterpret_cast<HANDLE>(handle));
    handle = other.release();
  }
  return *this;
}

tFileHandle::~tFileHandle() {
  if (handle != kNone) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

std::string toNativePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A path that starts with one separator is on the current drive, which is the caller's as the current folder is.
bool isAbsolutePath(std::u16string_view path) {
  const auto isSeparator = [](char16_t c) { return c == u'\\' || c == u'/'; };
  const bool hasDrive = path.size() >= 3 && path[1] == u':' && isSeparator(path[2]);
  return hasDrive || (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]));
}

const char* describe(tRefusal refusal) {
  switch (refusal) {
    case tRefusal::kNone: break;
    case tRefusal::kLink: return "it is a reparse point";
    case tRefusal::kWrongKind: return "it is not of the kind expected: a pipe, a device, or a folder for a file";
    case tRefusal::kUntrustedOwner: return "an account that is not trusted owns it";
    case tRefusal::kOpenToOthers: return "it is open to accounts outside the group";
    case tRefusal::kSecondName: return "it has a second name, a hard link";
  }
  return "it is not trusted";
}

tOpenedFile openOwnFile(const std::string& path, tOpenPurpose purpose) {
  const bool isShared = purpose == tOpenPurpose::kShare;
  return admit(CreateFileW(toWidePath(path).c_str(), GENERIC_READ | (isShared ? GENERIC_WRITE : 0), sharingFor(purpose),
                           nullptr, isShared ? OPEN_ALWAYS : OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
               purpose);
}

// By its name in the folder that the handle holds, so that whatever takes the folder's path afterwards is not used.
// The options are those that CreateFileW gives a plain file, with the reparse point opened as itself.
tOpenedFile openOwnFileIn(const tFileHandle& folder, const std::string& name, tOpenPurpose purpose) {
  std::wstring wide = toWide(name);
  constexpr std::size_t kLongestName = 32767;
  if (wide.empty() || wide.size() > kLongestName || wide.find_first_of(L"\\/") != std::wstring::npos) {
    return refused(tRefusal::kWrongKind);
  }
  const USHORT bytes = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  UNICODE_STRING objectName{bytes, bytes, wide.data()};
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, reinterpret_cast<HANDLE>(folder.get()),
                             nullptr);
  const bool isShared = purpose == tOpenPurpose::kShare;
  const ACCESS_MASK access = GENERIC_READ | (isShared ? GENERIC_WRITE : 0) | SYNCHRONIZE | FILE_READ_ATTRIBUTES;
  constexpr ULONG kOptions = FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT;
  HANDLE file = INVALID_HANDLE_VALUE;
  IO_STATUS_BLOCK progress{};
  const NTSTATUS result = NtCreateFile(&file, access, &attributes, &progress, nullptr, FILE_ATTRIBUTE_NORMAL,
                                       sharingFor(purpose), isShared ? FILE_OPEN_IF : FILE_OPEN, kOptions, nullptr, 0);
  if (result < 0) {
    SetLastError(RtlNtStatusToDosError(result));
    file = INVALID_HANDLE_VALUE;
  }
  return admit(file, purpose);
}

// Held open for opening its files by name, and so that nobody moves it meanwhile; refused if it is a reparse point or a
// file.
tOpenedFile openSharedFolder(const std::string& path) {
  const std::wstring native = toWidePath(path);
  if (!CreateDirectoryW(native.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return {tFileHandle(), openOutcomeOf(GetLastError())};
  }
  // A handle that may read nothing takes no part in sharing, and would hold nothing: this one may list the folder.
  const HANDLE opened =
      CreateFileW(native.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareButDelete, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return {tFileHandle(), openOutcomeOf(GetLastError())};
  tFileHandle folder(reinterpret_cast<std::intptr_t>(opened));
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(opened, &information)) return {tFileHandle(), unansweredOutcomeOf(GetLastError())};
  const DWORD attributes = information.dwFileAttributes;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return refused(tRefusal::kLink);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return refused(tRefusal::kWrongKind);
  return {std::move(folder), tOpenOutcome::kOpened};
}

tFile openForReading(const std::string& path, tOpenFailure* failure, tOpenPurpose purpose) {
  tOpenedFile opened = openOwnFile(path, purpose);
  tFile file;
  if (opened.handle) {
    // From here on the C run time owns the handle, and closes it with the descriptor. Its tables of descriptors and
    // streams are of a fixed size, and running out of them is not running out of memory.
    const int descriptor = _open_osfhandle(opened.handle.get(), _O_RDONLY | _O_BINARY);
    if (descriptor >= 0) opened.handle.release();
    file.reset(descriptor >= 0 ? _fdopen(descriptor, "rb") : nullptr);
    if (!file) {
      const bool isTableFull = errno == EMFILE || errno == ENFILE;
      opened.outcome = isTableFull ? tOpenOutcome::kExhausted : tOpenOutcome::kOutOfMemory;
      if (descriptor >= 0) _close(descriptor);
    }
  }
  if (opened.outcome == tOpenOutcome::kOutOfMemory) throw std::bad_alloc();
  if (failure) *failure = {opened.outcome, opened.refusal, toNativePath(path)};
  return file;
}

bool seek(std::FILE* file, i64 offset, int origin) { return _fseeki64(file, offset, origin) == 0; }

i64 tell(std::FILE* file) { return _ftelli64(file); }

bool pathExists(const std::string& path) {
  return GetFileAttributesW(toWidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

tDraft::tDraft(const std::string& path, std::string_view bytes) : target(path) {
  std::wstring name;
  tHandle file = createDraft(toWidePath(target), name);
  if (!file) {
    throwIfLastErrorIsOutOfMemory();
    return;
  }
  draft = fromWide(name);
  if (writeAll(file.get(), bytes) && FlushFileBuffers(file.get())) state = tState::kWritten;
}

// A draft whose name cannot be widened for lack of memory stays behind, and harms nobody.
tDraft::~tDraft() {
  if (state == tState::kReplaced || draft.empty()) return;
  try {
    DeleteFileW(toWidePath(draft).c_str());
  } catch (const std::bad_alloc&) {
  }
}

// MOVEFILE_WRITE_THROUGH makes sure of the folder, as fsync of it does on POSIX.
bool tDraft::replace() {
  if (state != tState::kWritten || !moveOver(toWidePath(draft), toWidePath(target))) return false;
  state = tState::kReplaced;
  return true;
}

// Drafts are named "<file>.<process id>-<number>.new".
void tDraft::removeLeftovers(const std::string& path) {
  const std::wstring target = toWidePath(path);
  const std::size_t folderEnd = target.find_last_of(L"\\/");
  const std::wstring folder = folderEnd == std::wstring::npos ? std::wstring() : target.substr(0, folderEnd + 1);
  const std::wstring prefix = target.substr(folder.size()) + L'.';
  const auto isNumber = [](std::wstring_view digits) {
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
  };
  const auto isDraftName = [&](std::wstring_view name) {
    if (!name.starts_with(prefix) || !name.ends_with(L".new")) return false;
    const std::wstring_view numbers = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const std::size_t dash = numbers.find(L'-');
    return dash != std::wstring_view::npos && isNumber(numbers.substr(0, dash)) && isNumber(numbers.substr(dash + 1));
  };
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW((target + L".*.new").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return throwIfLastErrorIsOutOfMemory();
  struct tSearchCloser {
    void operator()(HANDLE handle) const { FindClose(handle); }
  };
  const std::unique_ptr<void, tSearchCloser> closer(search);
  do {
    // A link is deleted itself, never what it points at.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && isDraftName(found.cFileName)) {
      DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
}

}  // namespace nOS
