// The library's own files: the platform directory's, the topology files, the carriers' files. Every one of them is
// opened here, by openOwnFile, which follows no link and opens nothing but a regular file that an expected owner
// keeps (docs/files.md says who that is). Paths are UTF-8 on every system, and may use backslashes on every system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/types.h"

namespace nOS {

struct tFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using tFile = std::unique_ptr<std::FILE, tFileCloser>;

// The path as the system's own calls want it.
PLATFORM_API std::string toNativePath(std::string path);

// Whether the path names its folder from the root (on Windows, with a drive or a server), not from the current one.
PLATFORM_API bool isAbsolutePath(std::u16string_view path);

enum class tOpenPurpose {
  kRead,         // an existing file, for reading
  kReadWritten,  // an existing file that the library also writes, for reading: as kRead, and it has no second name
  kShare,        // for reading and writing, made where it is missing; for locks and shared memory. On Windows, nobody
                 // renames or removes it while it is open
};

enum class tOpenOutcome {
  kOpened,
  kMissing,      // nothing is there
  kRefused,      // something is there that is not to be trusted; the refusal says what
  kDenied,       // the system does not let this account open it, or fails to
  kOutOfMemory,  // the system ran out of memory while opening it
  kExhausted,    // the system has no descriptor or handle left to give: the process, or the machine, has too many open
};

// Why something that is there is not trusted.
enum class tRefusal {
  kNone,
  kLink,            // a symbolic link; on Windows, a reparse point
  kWrongKind,       // a FIFO, a device or a folder in a file's place, or a file in a folder's
  kUntrustedOwner,  // neither this account's, root's, the platform directory owner's nor of its group
  kOpenToOthers,    // accounts outside the group may write the file, or open the folder
  kSecondName,      // a file that the library writes or locks has another name too, a hard link
};

// The reason in words, for a log: "it is a link", and so on.
PLATFORM_API const char* describe(tRefusal refusal);

// The system's handle of an open file: a descriptor on POSIX, a HANDLE on Windows. Closes it.
class PLATFORM_API tFileHandle {
 public:
  static constexpr std::intptr_t kNone = -1;

  tFileHandle() = default;
  explicit tFileHandle(std::intptr_t handle) : handle(handle) {}
  tFileHandle(tFileHandle&& other) noexcept : handle(other.release()) {}
  tFileHandle& operator=(tFileHandle&& other) noexcept;
  ~tFileHandle();

  explicit operator bool() const { return handle != kNone; }
  std::intptr_t get() const { return handle; }
  std::intptr_t release() { return std::exchange(handle, kNone); }

 private:
  std::intptr_t handle = kNone;
};

struct tOpenedFile {
  tFileHandle handle;  // there only for kOpened
  tOpenOutcome outcome;
  tRefusal refusal = tRefusal::kNone;  // what was refused, for kRefused
};

// Why a file or folder is not open, and which it is, for a failure to name.
struct tOpenFailure {
  tOpenOutcome outcome = tOpenOutcome::kOpened;
  tRefusal refusal = tRefusal::kNone;
  std::string path;  // as the system spells it
};

// Never waits, not even for a FIFO. A new file is 0660, whatever the umask, with the group of its folder.
PLATFORM_API tOpenedFile openOwnFile(const std::string& path, tOpenPurpose purpose);

// Makes the folder that holds the locks and the shared memory where it is missing, 3770 with the group of the folder
// above, and opens it as itself, for openOwnFileIn; an older folder of this account's gets the sticky bit too. Refused:
// a folder that is a link or no folder, that an account not trusted owns, or that others may enter, whether or not this
// account may open it. kDenied for one that is closed to this account and otherwise sound. On Windows the folder's
// access list decides, and only a reparse point or a file is refused; the handle holds the folder so that nobody
// renames or removes it while the handle lives.
PLATFORM_API tOpenedFile openSharedFolder(const std::string& path);

inline tOpenOutcome makeSharedFolder(const std::string& path) { return openSharedFolder(path).outcome; }

// As openOwnFile, for the file of that name in a folder that openSharedFolder opened: it is looked for in that folder
// whatever takes the folder's place afterwards. The name is a plain one, with no separator.
PLATFORM_API tOpenedFile openOwnFileIn(const tFileHandle& folder, const std::string& name, tOpenPurpose purpose);

// Opens a file for reading bytes, as openOwnFile does; null unless that gives kOpened, and the failure, if asked for,
// says why. Throws std::bad_alloc where that gives kOutOfMemory, so that a caller need not take running out of memory
// for a file that cannot be read.
PLATFORM_API tFile openForReading(const std::string& path, tOpenFailure* failure = nullptr,
                                  tOpenPurpose purpose = tOpenPurpose::kRead);

// As std::fseek and std::ftell, with 64 bits on every system: false and -1 on a failure.
PLATFORM_API bool seek(std::FILE* file, i64 offset, int origin);
PLATFORM_API i64 tell(std::FILE* file);

// Whether anything is there, readable or not.
PLATFORM_API bool pathExists(const std::string& path);

// Null for a file that cannot be read; the failure, if asked for, says why. Throws std::bad_alloc as openForReading
// does.
inline std::optional<std::string> readWholeFile(const std::string& path, tOpenFailure* failure = nullptr,
                                                tOpenPurpose purpose = tOpenPurpose::kRead) {
  const tFile file = openForReading(path, failure, purpose);
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) bytes.append(buffer, count);
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

// A new file that is to take another's place in one step: whatever happens, that file is then the old one or the new
// one. It lies in the same folder, under a name of its own that nothing can stand in for, and keeps the old file's
// permissions and group, less others' right to write; without an old file it is 0660, whatever the umask.
class PLATFORM_API tDraft {
 public:
  // Writes the bytes, and returns when they are on the disk. May throw std::bad_alloc.
  tDraft(const std::string& path, std::string_view bytes);
  tDraft(const tDraft&) = delete;
  tDraft& operator=(const tDraft&) = delete;
  ~tDraft();  // removes the draft, unless it has taken the file's place

  bool isWritten() const { return state == tState::kWritten; }

  // Puts the draft in the file's place, and returns when that is on the disk. Only for a draft that is written.
  bool replace();

  // Removes the drafts of the file that writers left when they died before they could. Only for the holder of a lock
  // under which every draft of the file is made, so that no live writer's draft is taken. Removes nothing but what is
  // named as a draft is, and never what a link points at. May throw std::bad_alloc.
  static void removeLeftovers(const std::string& path);

 private:
  enum class tState { kFailed, kWritten, kReplaced };

  std::string target;
  std::string folder;  // made before the replace, which allocates nothing: once it is done, it is not to fail
  std::string draft;
  tState state = tState::kFailed;
};

}  // namespace nOS
