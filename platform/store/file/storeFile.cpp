#include "platform/store/file/storeFile.h"

#include <atomic>
#include <chrono>
#include <optional>

#include "platform/diagnostics/diagnostics.h"
#include "platform/os/clocks.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/processes.h"
#include "platform/os/tSharedFile.h"
#include "platform/status/guarded.h"
#include "platform/store/file/storeText.h"

namespace nStore {
namespace {

using tClock = nOS::tCoarseClock;
using nOS::tOpenOutcome;
using tLockKind = nOS::tSharedFile::tLockKind;
using tPlace = nOS::tSharedFile::tPlace;

constexpr auto kLookForEditsEvery = std::chrono::seconds(1);
// Whoever locks the name of store.writer after another process removed, renamed or replaced the file locks another
// file, and may be writing too: a writer checks before it saves, and saves nothing then.
constexpr int kLockAttempts = 8;
constexpr char kWriterLockMoved[] =
    "its lock for writing, run/store.writer, was removed or replaced while it was held; nothing is saved";
constexpr char kCountMoved[] = "its count of changes was removed or replaced while it was locked";
constexpr char kHowToRemakeRun[] =
    "; remove it, while no process uses the platform directory, and the next process makes it anew";

// Where a file or folder that the store needs cannot be opened: what the system ran out of, or something that is not
// to be trusted, or else the caller's own code. A file of run/ that is refused makes the folder unsafe, whatever was
// refused; the store itself, where it has a second name, since a save would then change the file of that name too.
i32 codeOfUnopened(const nOS::tOpenFailure& failure, bool isOfRun, i32 otherwise) {
  if (failure.outcome == tOpenOutcome::kExhausted) return kStatusTooManyOpenFiles;
  const bool isUnsafe = isOfRun || failure.refusal == nOS::tRefusal::kSecondName;
  return failure.outcome == tOpenOutcome::kRefused && isUnsafe ? kStatusUnsafePlatformDirectory : otherwise;
}

std::string describeUnopened(const nOS::tOpenFailure& failure, const char* otherwise) {
  switch (failure.outcome) {
    case tOpenOutcome::kMissing: return "it is missing";
    case tOpenOutcome::kRefused: return describe(failure.refusal);
    case tOpenOutcome::kExhausted: return "it cannot be opened: the system has no descriptor left for the process";
    default: return otherwise;
  }
}

// Holds the short lock under which the file is read or swapped, where there is a file to lock.
class tSwapLock {
 public:
  tSwapLock(nOS::tSharedFile* file, tLockKind kind) : held(file && file->lock(kind) ? file : nullptr) {}
  tSwapLock(const tSwapLock&) = delete;
  tSwapLock& operator=(const tSwapLock&) = delete;
  ~tSwapLock() {
    if (held) held->unlock();
  }

  explicit operator bool() const { return held; }

 private:
  nOS::tSharedFile* held;
};

class tStoreFile {
 public:
  tContentPtr getContent(bool evenIfCurrent, tStatus2& status) {
    const std::lock_guard lock(mutex);
    if (evenIfCurrent || !isCurrent()) read(status);
    return content;
  }

  u32 getRevision(tStatus2& status) {
    const std::lock_guard lock(mutex);
    if (!isCurrent()) read(status);
    return content ? revision : 0;
  }

  void announceChange(tStatus2& status) {
    const std::lock_guard lock(mutex);
    if (!isCurrent()) read(status);
    const tSwapLock swapLock(files.count.get(), tLockKind::kExclusive);
    if (swapLock) countUp();
    ++revision;
  }

  void close() {
    const std::lock_guard lock(mutex);
    files = {};
    content.reset();
  }

  // These three are for the holder of the writers' mutex. The first two nest.
  void lockOutWriters(tStatus2& status) {
    if (writerDepth == 0) {
      if (!getContent(false, status)) return;
      const std::string run = getPath("run");
      if (const nOS::tOpenedFile folder = nOS::openSharedFolder(run); folder.outcome == tOpenOutcome::kRefused) {
        const std::string fault = describe(folder.refusal) + std::string(kHowToRemakeRun);
        return fail(kStatusUnsafePlatformDirectory, fault, status, nOS::toNativePath(run));
      }
      constexpr char kCannotLock[] = "it cannot be locked for writing";
      std::unique_ptr<nOS::tSharedFile> file;
      for (int attempt = 0; attempt < kLockAttempts && (!file || file->isMoved()); ++attempt) {
        file = std::make_unique<nOS::tSharedFile>(run, "store.writer");
        if (!file->isOpen()) return failToOpen(file->openFailure(), kCannotLock, status);
        if (!file->lock(tLockKind::kExclusive)) return failToLock(*file, kCannotLock, status);
      }
      if (const auto place = file->findPlace(); place != tPlace::kInPlace) {
        return failUnplaced(*file, place, kWriterLockMoved, status);
      }
      // Every draft is made under this lock, so those that are there now are of writers that died while saving.
      nOS::tDraft::removeLeftovers(getPath(kFileName));
      writerFile = std::move(file);
    }
    ++writerDepth;
  }

  void admitWriters() {
    if (--writerDepth == 0) writerFile.reset();
  }

  void save(const tContent& changed, tStatus2& status) {
    if (const tContentPtr stored = getKnownContent(); stored && isStoredAlike(changed, *stored)) return;
    std::string text = printStore(changed);

    // Reading the text back proves that every other process will be able to.
    std::string fault;
    tContentPtr saved = parseStore(text, fault);
    if (!saved) return fail(kStatusStoreConflict, "a change is refused: " + fault, status);

    nOS::tDraft draft(getPath(kFileName), text);
    if (!draft.isWritten()) return fail(kStatusStoreNotSaved, "it cannot be written", status);

    // The count goes up first: whoever sees that waits for the lock, and then reads whichever file is there, even if
    // this process is killed in between.
    const std::lock_guard lock(mutex);
    if (const auto place = writerFile ? writerFile->findPlace() : tPlace::kInPlace; place != tPlace::kInPlace) {
      return failUnplaced(*writerFile, place, kWriterLockMoved, status);
    }
    // Others count on the file that the name leads to now.
    if (files.count && files.count->isMoved()) openSharedCount();
    const tSwapLock swapLock(files.count.get(), tLockKind::kExclusive);
    if (!swapLock && files.countFailure.outcome != tOpenOutcome::kOpened) {
      return failToOpen(files.countFailure, "it cannot be replaced", status);
    }
    if (!swapLock && files.count) return failToLock(*files.count, "it cannot be locked for the swap", status);
    if (const auto place = swapLock ? files.count->findPlace() : tPlace::kInPlace; place != tPlace::kInPlace) {
      nextLook = {};  // the next look opens the count that the name leads to now
      return failUnplaced(*files.count, place, kCountMoved, status);
    }
    if (!swapLock || !countUp()) return fail(kStatusStoreNotSaved, "its count of changes cannot be written", status);
    if (!draft.replace()) return fail(kStatusStoreNotSaved, "it cannot be replaced", status);
    files.text = std::move(text);
    content = std::move(saved);
    ++revision;
  }

  nOS::tRecursiveMutex writersMutex;

 private:
  static constexpr char kFileName[] = "store.json";

  bool isCurrent() const {
    if (!content || tClock::now() >= nextLook || files.incarnation != nOS::getProcessIncarnation() ||
        !nOS::environmentVariableEquals(nOS::kPlatformDirectoryVariable, files.directory)) {
      return false;
    }
    // Without the swap lock, which a look at every call would otherwise take twice: a writer raises the count before
    // it swaps the file, and whoever sees another count reads the store under the lock. A count caught while it is
    // written only makes this look read the store.
    //
    // A count that its name no longer leads to counts nobody's saves, and a descriptor that the process closed behind
    // the count's back may read another file. Both are found by the read a second after the last, which opens the
    // count anew, and by the read that another count brings about: so a look makes one system call, the read of the
    // count, and still sees a moved count within the second. A writer asks at each look, as it does before it saves.
    if (!files.count) return true;
    if (readUncheckedCount() != seenCount) return false;
    return writerDepth == 0 || !files.count->isMoved();
  }

  std::optional<u32> readUncheckedCount() const {
    u32 count = 0;
    return files.count->readUnchecked(&count, sizeof count) ? std::optional(count) : std::nullopt;
  }

  // The count is read and written through the file, never mapped: a process that may write it may also cut it short,
  // and a view of it would then kill every process that looks. Writing it is for the holder of the swap lock.
  std::optional<u32> readCount() const {
    u32 count = 0;
    return files.count->read(&count, sizeof count) ? std::optional(count) : std::nullopt;
  }

  // A count that is cut short counts on from this process's last look, which makes every other process look again.
  bool countUp() {
    const u32 count = readCount().value_or(seenCount) + 1;
    return files.count->write(&count, sizeof count);
  }

  // As the holder of the writers' lock last read it.
  tContentPtr getKnownContent() {
    const std::lock_guard lock(mutex);
    return content;
  }

  std::string getPath(const char* name) {
    const std::lock_guard lock(mutex);
    return files.directory + '/' + name;
  }

  // Leaves the content null on a failure.
  void read(tStatus2& status) {
    std::string directory = nOS::getPlatformDirectory().value_or("");
    // A child of fork has lost its parent's files, which the platform closes in it, and opens its own.
    if (directory != files.directory || files.incarnation != nOS::getProcessIncarnation()) {
      close();
      files.directory = std::move(directory);
      files.incarnation = nOS::getProcessIncarnation();
    }
    tContentPtr known = std::move(content);
    if (files.directory.empty()) {
      return fail(kStatusNoPlatformDirectory, nOS::kPlatformDirectoryVariable + std::string(" is not set"), status);
    }

    const std::string path = getPath(kFileName);
    if (nOS::pathExists(path)) openSharedCount();
    const u32 countBefore = seenCount;
    std::optional<std::string> text;
    nOS::tOpenFailure failure;
    {
      const tSwapLock swapLock(files.count.get(), tLockKind::kShared);
      if (swapLock) seenCount = readCount().value_or(seenCount);
      text = nOS::readWholeFile(path, &failure, nOS::tOpenPurpose::kReadWritten);
    }
    if (!text) {
      const i32 code = codeOfUnopened(failure, false, kStatusStoreMissing);
      return fail(code, describeUnopened(failure, "it cannot be read"), status);
    }

    const bool isSameText = known && *text == files.text;
    std::string fault;
    content = isSameText ? std::move(known) : parseStore(*text, fault);
    if (!content) return fail(kStatusStoreDamaged, fault, status);
    if (!isSameText || seenCount != countBefore) ++revision;
    files.text = std::move(*text);
    files.loggedFault.clear();
    nextLook = tClock::now() + kLookForEditsEvery;
  }

  // Anew each time, since somebody may have cleared out the folder. A directory that cannot be written has no count,
  // but its store can still be read. A count that is new or cut short is made whole, so that the next look can tell
  // a change from it; one that stays short only makes each look read the file. That is not worth a wait: a reader
  // that is stopped while it holds the shared lock would hold up every other reader.
  void openSharedCount() {
    auto file = std::make_unique<nOS::tSharedFile>(getPath("run"), "store.count");
    files.countFailure = file->openFailure();
    files.count = file->isOpen() ? std::move(file) : nullptr;
    if (!files.count || !files.count->tryLock(tLockKind::kExclusive)) return;
    if (!readCount()) countUp();
    files.count->unlock();
  }

  // A file of run/ that cannot be opened for a save; the otherwise is the fault of one that the system denies.
  void failToOpen(const nOS::tOpenFailure& failure, const char* otherwise, tStatus2& status) {
    const i32 code = codeOfUnopened(failure, true, kStatusStoreNotSaved);
    if (code == kStatusStoreNotSaved) return fail(code, otherwise, status);
    fail(code, describeUnopened(failure, otherwise), status, failure.path);
  }

  // A lock that the system refuses, as a file system without locks refuses every one: what it ran out of, or else the
  // file and the system's words. Nothing of it is kept, and the next save tries again.
  void failToLock(const nOS::tSharedFile& file, const char* fault, tStatus2& status) {
    using tByteLock = nOS::tSharedFile::tByteLock;
    const i32 code = file.lockFailure() == tByteLock::kNoMemory    ? kStatusOutOfMemory
                     : file.lockFailure() == tByteLock::kNoHandles ? kStatusTooManyOpenFiles
                                                                   : kStatusNamedObjectUnavailable;
    fail(code, std::string(fault) + ": " + file.describeLockFailure(), status, file.openFailure().path);
  }

  // A file of run/ that was moved while held, or that the system could not tell of, as when the process has no
  // descriptor or memory left: nothing is saved either way, and the words say which it was.
  void failUnplaced(const nOS::tSharedFile& file, tPlace place, const char* moved, tStatus2& status) {
    if (place == tPlace::kMoved) return fail(kStatusStoreNotSaved, moved, status);
    fail(
        kStatusStoreNotSaved,
        "the system could not tell whether it is still in place: " + file.describePlaceFailure() + "; nothing is saved",
        status, file.openFailure().path);
  }

  // A fault that lasts is logged once, however many requests meet it. It is the store's, unless it names another path.
  void fail(i32 code, const std::string& fault, tStatus2& status, const std::string& about = "") {
    const std::lock_guard lock(mutex);
    status.setCode(code);
    if (about + fault == files.loggedFault) return;
    const std::string path = !about.empty()            ? about
                             : files.directory.empty() ? kFileName
                                                       : nOS::toNativePath(getPath(kFileName));
    _kevLogEvent("relvou_platform", "store", kEventLevelError, "", "%s: %s\n", path.c_str(), fault.c_str());
    files.loggedFault = about + fault;
  }

  nOS::tRecursiveMutex mutex;  // guards all but the last two
  struct {
    std::string directory;
    std::string text;
    std::string loggedFault;
    std::unique_ptr<nOS::tSharedFile> count;
    u64 incarnation = 0;
    nOS::tOpenFailure countFailure;  // why there is no count, where there is none
  } files;
  tContentPtr content;
  u32 revision = 0;
  u32 seenCount = 0;
  tClock::time_point nextLook;

  std::atomic<u32> writerDepth = 0;  // read by any thread's look, changed by the holder of the writers' mutex
  std::unique_ptr<nOS::tSharedFile> writerFile;
};

// Built first and destroyed last, since other static objects of the platform use the store as they go.
[[gnu::init_priority(101)]] tStoreFile theStore;

}  // namespace

tContentPtr getContent(tStatus2& status) {
  return guarded(status, [&] { return theStore.getContent(false, status); });
}

tContentPtr getContent(const nQVSTOV100::tURL& url, tStatus2& status) {
  if (!url.isLocal()) status.setCode(kStatusRemoteHost);
  return getContent(status);
}

u32 getRevision(tStatus2& status) {
  return guarded(status, [&] { return theStore.getRevision(status); });
}

void announceChange(tStatus2& status) {
  guarded(status, [&] { theStore.announceChange(status); });
}

void close() { theStore.close(); }

tWriteLock::tWriteLock(tStatus2& status) {
  guarded(status, [&] {
    std::unique_lock lock(theStore.writersMutex);
    theStore.lockOutWriters(status);
    if (status.isNotFatal()) held = std::move(lock);
  });
}

tWriteLock::~tWriteLock() {
  if (held) theStore.admitWriters();
}

tContentPtr tWriteLock::readNewest(tStatus2& status) const {
  return guarded(status, [&] { return theStore.getContent(true, status); });
}

void tWriteLock::save(const tContent& content, tStatus2& status) const {
  guarded(status, [&] { theStore.save(content, status); });
}

void saveChanges(const tContent& before, const tContent& after, tStatus2& status) {
  guarded(status, [&] {
    if (isStoredAlike(before, after)) return;
    const tWriteLock lock(status);
    const tContentPtr newest = lock.readNewest(status);
    if (!newest) return;
    tContent merged = *newest;
    merged.applyChanges(before, after);
    lock.save(merged, status);
  });
}

}  // namespace nStore
