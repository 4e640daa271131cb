#include "platform/os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <new>

#include "platform/os/environment.h"

namespace nOS {
namespace {

constexpr mode_t kNewFileMode = 0660;
// Sticky, so that no account of the group removes or renames another's files in it.
constexpr mode_t kSharedFolderMode = 03770;
constexpr int kCommonFlags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// Who may have made and changed a file that the library trusts: this account, root, and the platform directory's
// owner and group, which are the configuring accounts. Nobody else may write it.
class tTrust {
 public:
  tTrust() {
    struct stat information;
    const std::optional<std::string> directory = getPlatformDirectory();
    if (directory && stat(directory->c_str(), &information) == 0) {
      directoryOwner = information.st_uid;
      directoryGroup = information.st_gid;
    }
  }

  tRefusal judge(const struct stat& information) const {
    const uid_t owner = information.st_uid;
    const bool isOwnerTrusted = owner == geteuid() || owner == 0 || (directoryOwner && owner == *directoryOwner);
    const bool isGroupTrusted = directoryGroup && information.st_gid == *directoryGroup;
    if (!isOwnerTrusted && !isGroupTrusted) return tRefusal::kUntrustedOwner;
    const bool isOpenToOthers =
        (information.st_mode & S_IWOTH) != 0 || ((information.st_mode & S_IWGRP) != 0 && !isGroupTrusted);
    return isOpenToOthers ? tRefusal::kOpenToOthers : tRefusal::kNone;
  }

 private:
  std::optional<uid_t> directoryOwner;
  std::optional<gid_t> directoryGroup;
};

tOpenOutcome outcomeOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return tOpenOutcome::kMissing;
    case ENOMEM: return tOpenOutcome::kOutOfMemory;
    case EMFILE:
    case ENFILE: return tOpenOutcome::kExhausted;
    case ELOOP: return tOpenOutcome::kRefused;  // a link, which O_NOFOLLOW does not open
    default: return tOpenOutcome::kDenied;
  }
}

tOpenedFile failed(int error) {
  const tOpenOutcome outcome = outcomeOf(error);
  return {tFileHandle(), outcome, outcome == tOpenOutcome::kRefused ? tRefusal::kLink : tRefusal::kNone};
}

tOpenedFile refused(tRefusal refusal) { return {tFileHandle(), tOpenOutcome::kRefused, refusal}; }

std::string folderOf(const std::string& path) {
  const std::size_t end = path.find_last_of('/');
  return end == std::string::npos ? "." : end == 0 ? "/" : path.substr(0, end);
}

// Only a member of the group may give a file to it; without that, the file keeps the group of its maker.
void giveGroup(int descriptor, gid_t group) {
  if (fchown(descriptor, static_cast<uid_t>(-1), group) != 0) return;
}

// What a folder gives the files and folders made in it, where the system does not already.
void giveGroupOfFolder(int descriptor, const std::string& folder) {
  struct stat information;
  if (stat(folder.c_str(), &information) == 0) giveGroup(descriptor, information.st_gid);
}

// Waiting is for reading the file, not for opening it: a FIFO would block the open until somebody writes to it.
// A file that the library writes has one name, so that writing it changes no file elsewhere.
tOpenedFile admit(int descriptor, tOpenPurpose purpose) {
  if (descriptor < 0) return failed(errno);
  tFileHandle handle(descriptor);
  struct stat information;
  if (fstat(descriptor, &information) != 0) return failed(errno);
  if (!S_ISREG(information.st_mode)) return refused(tRefusal::kWrongKind);
  if (const tRefusal refusal = tTrust().judge(information); refusal != tRefusal::kNone) return refused(refusal);
  if (purpose != tOpenPurpose::kRead && information.st_nlink != 1) return refused(tRefusal::kSecondName);
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0) return failed(errno);
#ifdef O_NOATIME
  // A shared file is read at every call of the library, and what the system would note of a read is of no use to
  // anyone. Only the owner may ask that; for another account's file it stays as it was.
  if (purpose == tOpenPurpose::kShare && fcntl(descriptor, F_SETFL, (flags & ~O_NONBLOCK) | O_NOATIME) == 0) {
    return {std::move(handle), tOpenOutcome::kOpened};
  }
#endif
  if (fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return failed(errno);
  return {std::move(handle), tOpenOutcome::kOpened};
}

// Made with the exclusive flag, so that nothing stands in for the new file, and given its mode on the descriptor,
// whatever the umask. The name is one of the folder, or a path where the folder is AT_FDCWD.
tOpenedFile openShared(int folder, const std::string& name) {
  for (;;) {
    const int existing = openat(folder, name.c_str(), O_RDWR | O_NONBLOCK | kCommonFlags);
    if (existing >= 0 || errno != ENOENT) return admit(existing, tOpenPurpose::kShare);
    const int created =
        openat(folder, name.c_str(), O_RDWR | O_NONBLOCK | O_CREAT | O_EXCL | kCommonFlags, kNewFileMode);
    if (created < 0 && errno == EEXIST) continue;  // another process was quicker
    if (created >= 0) {
      struct stat information;
      if (folder == AT_FDCWD) {
        giveGroupOfFolder(created, folderOf(name));
      } else if (fstat(folder, &information) == 0) {
        giveGroup(created, information.st_gid);
      }
      fchmod(created, kNewFileMode);
    }
    return admit(created, tOpenPurpose::kShare);
  }
}

tOpenedFile openAt(int folder, const std::string& name, tOpenPurpose purpose) {
  if (purpose == tOpenPurpose::kShare) return openShared(folder, name);
  return admit(openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | kCommonFlags), purpose);
}

// A folder of the library's is closed to others, and trusted as its files are.
tRefusal judgeFolder(const struct stat& information) {
  if (!S_ISDIR(information.st_mode)) return S_ISLNK(information.st_mode) ? tRefusal::kLink : tRefusal::kWrongKind;
  if (const tRefusal refusal = tTrust().judge(information); refusal != tRefusal::kNone) return refusal;
  return (information.st_mode & S_IRWXO) != 0 ? tRefusal::kOpenToOthers : tRefusal::kNone;
}

bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

tFileHandle& tFileHandle::operator=(tFileHandle&& other) noexcept {
  if (this != &other) {
    if (handle != kNone) close(static_cast<int>(handle));
    handle = other.release();
  }
  return *this;
}

tFileHandle::~tFileHandle() {
  if (handle != kNone) close(static_cast<int>(handle));
}

std::string toNativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool isAbsolutePath(std::u16string_view path) { return path.starts_with(u'/') || path.starts_with(u'\\'); }

const char* describe(tRefusal refusal) {
  switch (refusal) {
    case tRefusal::kNone: break;
    case tRefusal::kLink: return "it is a link";
    case tRefusal::kWrongKind: return "it is not of the kind expected: a FIFO, a device, or a folder for a file";
    case tRefusal::kUntrustedOwner: return "an account that is not trusted owns it";
    case tRefusal::kOpenToOthers: return "it is open to accounts outside the group";
    case tRefusal::kSecondName: return "it has a second name, a hard link";
  }
  return "it is not trusted";
}

tOpenedFile openOwnFile(const std::string& path, tOpenPurpose purpose) {
  return openAt(AT_FDCWD, toNativePath(path), purpose);
}

// A name with a separator would lead through other folders, and their links.
tOpenedFile openOwnFileIn(const tFileHandle& folder, const std::string& name, tOpenPurpose purpose) {
  if (name.empty() || name.find('/') != std::string::npos) return refused(tRefusal::kWrongKind);
  return openAt(static_cast<int>(folder.get()), name, purpose);
}

// The folder is checked on its descriptor, and its files are opened through that: a link swapped in for it afterwards
// leads nowhere. A folder that this account may not open is looked at all the same, so that one that nobody should
// trust is refused rather than merely closed.
tOpenedFile openSharedFolder(const std::string& path) {
  const std::string native = toNativePath(path);
  const bool isNew = mkdir(native.c_str(), 0700) == 0;
  if (!isNew && errno != EEXIST) return failed(errno);
  tFileHandle folder(open(native.c_str(), O_RDONLY | O_DIRECTORY | kCommonFlags));
  struct stat information;
  if (!folder) {
    const int error = errno;
    const bool isRefusable = error == ENOTDIR || error == ELOOP || error == EACCES;
    if (!isRefusable || lstat(native.c_str(), &information) != 0) return failed(error);
    const tRefusal refusal = judgeFolder(information);
    return refusal != tRefusal::kNone ? refused(refusal) : failed(error);
  }
  const int descriptor = static_cast<int>(folder.get());
  if (isNew) {
    giveGroupOfFolder(descriptor, folderOf(native));
    fchmod(descriptor, kSharedFolderMode);
  }
  if (fstat(descriptor, &information) != 0) return failed(errno);
  if (const tRefusal refusal = judgeFolder(information); refusal != tRefusal::kNone) return refused(refusal);
  // A folder that an older version made lacks the sticky bit, which only its owner can give it.
  if ((information.st_mode & S_ISVTX) == 0 && information.st_uid == geteuid()) {
    fchmod(descriptor, (information.st_mode & 07777) | S_ISVTX);
  }
  return {std::move(folder), tOpenOutcome::kOpened};
}

tFile openForReading(const std::string& path, tOpenFailure* failure, tOpenPurpose purpose) {
  tOpenedFile opened = openOwnFile(path, purpose);
  tFile file;
  if (opened.handle) {
    file.reset(fdopen(static_cast<int>(opened.handle.get()), "rb"));
    if (file) {
      opened.handle.release();
    } else {
      opened.outcome = outcomeOf(errno);
    }
  }
  if (opened.outcome == tOpenOutcome::kOutOfMemory) throw std::bad_alloc();
  if (failure) *failure = {opened.outcome, opened.refusal, toNativePath(path)};
  return file;
}

bool seek(std::FILE* file, i64 offset, int origin) { return fseeko(file, offset, origin) == 0; }

i64 tell(std::FILE* file) { return ftello(file); }

bool pathExists(const std::string& path) {
  struct stat information;
  return lstat(toNativePath(path).c_str(), &information) == 0;
}

tDraft::tDraft(const std::string& path, std::string_view bytes) : target(toNativePath(path)), folder(folderOf(target)) {
  draft = folder + "/." + target.substr(target.find_last_of('/') + 1) + ".XXXXXX";
  const tFileHandle file(mkostemp(draft.data(), O_CLOEXEC));
  if (!file) {
    draft.clear();
    if (errno == ENOMEM) throw std::bad_alloc();
    return;
  }
  const int descriptor = static_cast<int>(file.get());

  struct stat old;
  const bool hasOld = lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (hasOld) {
    giveGroup(descriptor, old.st_gid);
  } else {
    giveGroupOfFolder(descriptor, folder);
  }
  const mode_t mode = hasOld ? old.st_mode & 0666 & ~S_IWOTH : kNewFileMode;
  if (fchmod(descriptor, mode) == 0 && writeAll(descriptor, bytes) && fsync(descriptor) == 0) state = tState::kWritten;
}

tDraft::~tDraft() {
  if (state != tState::kReplaced && !draft.empty()) unlink(draft.c_str());
}

// The rename is on the disk once the folder is: without that, a power cut could bring the old file back.
bool tDraft::replace() {
  if (state != tState::kWritten || std::rename(draft.c_str(), target.c_str()) != 0) return false;
  state = tState::kReplaced;
  // The file is replaced by now, whatever this gives; the folder's next write takes the rename to the disk anyway.
  if (const tFileHandle opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); opened) {
    fsync(static_cast<int>(opened.get()));
  }
  return true;
}

// mkostemp puts six letters or digits in place of the Xs.
void tDraft::removeLeftovers(const std::string& path) {
  const std::string target = toNativePath(path);
  const std::string prefix = "." + target.substr(target.find_last_of('/') + 1) + '.';
  const auto isDraftName = [&](std::string_view name) {
    return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
           std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return std::isalnum(c & 0xFF); });
  };
  const int descriptor = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | kCommonFlags);
  if (descriptor < 0) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(fdopendir(descriptor), closedir);
  if (!folder) {
    close(descriptor);
    if (errno == ENOMEM) throw std::bad_alloc();
    return;
  }
  while (const dirent* const entry = readdir(folder.get())) {
    if (isDraftName(entry->d_name)) unlinkat(descriptor, entry->d_name, 0);
  }
}

}  // namespace nOS
