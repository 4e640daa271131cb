#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "platform/os/files.h"
#include "platform/os/tSharedFile.h"
#include "platform/sync/iSync.h"
#include "platform/sync/tMemBlockReferenceBase.h"
#include "support/fifo.h"
#include "support/machine.h"
#include "support/tRecordingSink.h"
#include "support/tTemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using nOS::tOpenOutcome;
using nOS::tOpenPurpose;
using nOS::tRefusal;
using nQVTRAK100::tStatus2;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr gid_t kRackGroup = 4242;  // of the accounts that configure the rack; the system need not know it
constexpr uid_t kStranger = 4343;

mode_t modeOf(const fs::path& path) {
  struct stat information {};
  lstat(path.c_str(), &information);
  return information.st_mode;
}

bool replaceWith(const std::string& path, std::string_view bytes) {
  nOS::tDraft draft(path, bytes);
  return draft.isWritten() && draft.replace();
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// Runs the check in a child process, and says whether it held there.
bool inChild(const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child == 0) _exit(check() ? 0 : 1);
  int outcome = 0;
  waitpid(child, &outcome, 0);
  return WIFEXITED(outcome) && WEXITSTATUS(outcome) == 0;
}

// The same as another account, the one that nobody uses: in no group but its own, or a member of one more.
bool asNobody(const std::function<bool()>& check, std::optional<gid_t> member = std::nullopt) {
  return inChild([&] {
    const bool isGrouped = (member ? setgroups(1, &*member) : setgroups(0, nullptr)) == 0;
    return isGrouped && setgid(kNoGroup) == 0 && setuid(kNobody) == 0 && check();
  });
}

// What opening the named mutex "Mutex" of the platform directory comes to.
i32 openMutex() {
  tStatus2 status;
  syncClose(syncOpen({.name = "Mutex"}, status));
  return status.getCode();
}

// What a hostile account could leave in the platform directory; the link points at a file of the victim's elsewhere.
class OwnFiles : public testing::Test {
 protected:
  fs::path at(const char* name) const { return directory.path() / name; }

  tOpenOutcome open(const fs::path& path, tOpenPurpose purpose = tOpenPurpose::kRead) {
    return nOS::openOwnFile(path.string(), purpose).outcome;
  }

  static bool isRoot() { return geteuid() == 0; }

  tTemporaryDirectory directory;
  tScopedVariable variable{nOS::kPlatformDirectoryVariable, directory.path().c_str()};
  tTemporaryDirectory elsewhere;
  const std::string precious = elsewhere.write("precious", "the victim's");
};

TEST_F(OwnFiles, OnlyARegularFileThatNoUntrustedAccountMayChangeIsOpened) {
  const auto give = [](uid_t owner, gid_t group, mode_t mode) {
    return [=](const fs::path& path) {
      EXPECT_EQ(chown(path.c_str(), owner, group), 0);
      chmod(path.c_str(), mode);
    };
  };
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;  // changes a plain file of this account's, 0644
    bool needsRoot;
    tOpenOutcome expected;
  } cases[] = {
      {"plain", [](const fs::path&) {}, false, tOpenOutcome::kOpened},
      {"missing", [](const fs::path& path) { fs::remove(path); }, false, tOpenOutcome::kMissing},
      {"link", [&](const fs::path& path) { fs::remove(path), fs::create_symlink(precious, path); }, false,
       tOpenOutcome::kRefused},
      {"FIFO", [](const fs::path& path) { fs::remove(path), makeFIFO(path); }, false, tOpenOutcome::kRefused},
      {"folder", [](const fs::path& path) { fs::remove(path), fs::create_directory(path); }, false,
       tOpenOutcome::kRefused},
      {"others may write", [](const fs::path& path) { chmod(path.c_str(), 0646); }, false, tOpenOutcome::kRefused},
      {"another group may write", give(-1, kNoGroup, 0664), true, tOpenOutcome::kRefused},
      {"another account's", give(kNobody, kNoGroup, 0644), true, tOpenOutcome::kRefused},
      {"a configuring account's", give(kNobody, -1, 0660), true, tOpenOutcome::kOpened},
  };
  for (const auto& each : cases) {
    if (each.needsRoot && !isRoot()) continue;
    const fs::path path = directory.write(each.name, "text");
    each.make(path);
    EXPECT_EQ(open(path), each.expected) << each.name;
    EXPECT_EQ(nOS::readWholeFile(path.string()).has_value(), each.expected == tOpenOutcome::kOpened) << each.name;
  }
  EXPECT_EQ(open(at("none/file")), tOpenOutcome::kMissing);
  EXPECT_EQ(readFile(precious), "the victim's");
}

TEST_F(OwnFiles, SharedFilesFollowNoLinkAndHaveTheLeastAccessWhateverTheUmask) {
  const mode_t before = umask(0);
  const std::string run = at("run").string();
  EXPECT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);
  EXPECT_EQ(open(at("run/lock"), tOpenPurpose::kShare), tOpenOutcome::kOpened);
  umask(before);
  EXPECT_EQ(modeOf(at("run")), S_IFDIR | 03770);
  EXPECT_EQ(modeOf(at("run/lock")), S_IFREG | 0660);
  chmod(run.c_str(), 02770);  // as an older version made it
  EXPECT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);
  EXPECT_EQ(modeOf(at("run")), S_IFDIR | 03770);

  // The configuration sessions' table, which the first opener would clear.
  constexpr char kTable[] = "qvBrannetConfigSessionManagerSharedMemory";
  fs::create_symlink(precious, at("run/qvBrannetConfigSessionManagerSharedMemory.memory"));
  tStatus2 status;
  tMemBlockReferenceBase table;
  {
    const tRecordingSink sink;
    table.openSharedMemory(kTable, 0xA08, tMemBlockReferenceBase::kCreateNew, status);
    EXPECT_THAT(sink.lines,
                ElementsAre(HasSubstr(run + "/qvBrannetConfigSessionManagerSharedMemory.memory: it is a link;"
                                            " remove run/ with what it holds")));
  }
  EXPECT_EQ(status.getCode(), kStatusUnsafePlatformDirectory);
  EXPECT_THAT(status.toText(), testing::HasSubstr("run/qvBrannetConfigSessionManagerSharedMemory.memory"));
  EXPECT_EQ(readFile(precious), "the victim's");
  fs::remove(at("run/qvBrannetConfigSessionManagerSharedMemory.memory"));
  status.clear();
  table.openSharedMemory(kTable, 0xA08, tMemBlockReferenceBase::kCreateNew, status);
  EXPECT_EQ(status.getCode(), 0);

  makeFIFO(at("run/fifo.memory"));
  EXPECT_FALSE(nOS::tSharedFile(run, "fifo.memory").isOpen());

  // Another account may not even open the locks, so it cannot hold them; to it the folder is closed, not unsafe.
  if (!isRoot()) return;
  EXPECT_TRUE(asNobody([&] { return ::open((run + "/lock").c_str(), O_RDONLY) < 0 && errno == EACCES; }));
  EXPECT_TRUE(asNobody([&] {
    tStatus2 own;
    syncClose(syncOpen({.name = "Mutex"}, own));
    return nOS::makeSharedFolder(run) == tOpenOutcome::kDenied && own.getCode() == kStatusNamedObjectUnavailable;
  }));
}

TEST_F(OwnFiles, ARunFolderThatOthersCouldUseIsRefused) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool needsRoot;
    const char* logged;  // after the folder's path
  } cases[] = {
      {"open to all", [](const fs::path& path) { chmod(path.c_str(), 0777); }, false,
       ": it is open to accounts outside the group; remove run/ with what it holds"},
      {"readable by all", [](const fs::path& path) { chmod(path.c_str(), 0755); }, false,
       ": it is open to accounts outside the group; remove run/ with what it holds"},
      {"a link", [&](const fs::path& path) { fs::remove(path), fs::create_directory_symlink(elsewhere.path(), path); },
       false, ": it is a link; remove run/ with what it holds"},
      {"another account's", [](const fs::path& path) { EXPECT_EQ(chown(path.c_str(), kNobody, kNoGroup), 0); }, true,
       ": an account that is not trusted owns it; remove run/ with what it holds"},
  };
  const std::string run = at("run").string();
  for (const auto& each : cases) {
    if (each.needsRoot && !isRoot()) continue;
    fs::remove_all(run);
    ASSERT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);
    each.make(run);
    EXPECT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kRefused) << each.name;
    EXPECT_FALSE(nOS::tSharedFile(run, "store.count").isOpen()) << each.name;
    const tRecordingSink sink;
    tStatus2 status;
    iSync* const sync = syncOpen({.name = "Mutex"}, status);
    EXPECT_EQ(status.getCode(), kStatusUnsafePlatformDirectory) << each.name;
    EXPECT_THAT(sink.lines, ElementsAre(HasSubstr(run + each.logged))) << each.name;
    syncClose(sync);
  }
  EXPECT_THAT(namesIn(elsewhere.path()), testing::ElementsAre("precious"));
  fs::remove_all(run);
  EXPECT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);
}

// A hard link needs no right to the file where its owner makes it, whatever the system's protection of links.
TEST_F(OwnFiles, AFileThatTheLibraryWritesOrLocksHasNoSecondName) {
  const std::string run = at("run").string();
  ASSERT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);
  ASSERT_EQ(link(precious.c_str(), at("run/store.count").c_str()), 0);
  const nOS::tSharedFile count(run, "store.count");
  EXPECT_FALSE(count.isOpen());
  EXPECT_EQ(count.openFailure().outcome, tOpenOutcome::kRefused);
  EXPECT_EQ(count.openFailure().refusal, tRefusal::kSecondName);
  EXPECT_EQ(count.openFailure().path, run + "/store.count");

  ASSERT_EQ(link(precious.c_str(), at("run/Mutex.mutex").c_str()), 0);
  tStatus2 status;
  {
    const tRecordingSink sink;
    syncClose(syncOpen({.name = "Mutex"}, status));
    EXPECT_THAT(sink.lines,
                ElementsAre(HasSubstr(run + "/Mutex.mutex: it has a second name, a hard link; remove the other name")));
  }
  EXPECT_EQ(status.getCode(), kStatusUnsafePlatformDirectory);
  EXPECT_THAT(status.toText(), HasSubstr("run/Mutex.mutex"));

  // What the library only reads may have other names, as an installation may give its files.
  ASSERT_EQ(link(precious.c_str(), at("store.json").c_str()), 0);
  EXPECT_EQ(open(at("store.json")), tOpenOutcome::kOpened);
  EXPECT_EQ(open(at("store.json"), tOpenPurpose::kReadWritten), tOpenOutcome::kRefused);
  EXPECT_EQ(readFile(precious), "the victim's");

  fs::remove(at("run/Mutex.mutex"));
  EXPECT_EQ(openMutex(), kStatusSuccess);
}

TEST_F(OwnFiles, TheFilesOfARunFolderLandInItWhateverTakesItsPlace) {
  const std::string run = at("run").string();
  const nOS::tOpenedFile folder = nOS::openSharedFolder(run);
  ASSERT_EQ(folder.outcome, tOpenOutcome::kOpened);
  fs::rename(run, at("moved"));
  fs::create_directory_symlink(elsewhere.path(), run);

  EXPECT_EQ(nOS::openOwnFileIn(folder.handle, "lock", tOpenPurpose::kShare).outcome, tOpenOutcome::kOpened);
  EXPECT_TRUE(fs::exists(at("moved/lock")));
  EXPECT_THAT(namesIn(elsewhere.path()), testing::ElementsAre("precious"));
  const nOS::tOpenedFile swapped = nOS::openSharedFolder(run);
  EXPECT_EQ(swapped.outcome, tOpenOutcome::kRefused);
  EXPECT_EQ(swapped.refusal, tRefusal::kLink);
  EXPECT_EQ(openMutex(), kStatusUnsafePlatformDirectory);
}

TEST_F(OwnFiles, AProcessOutOfDescriptorsIsToldSoAndGoesOnOnceItHasOne) {
  const std::string file = directory.write("file", "text");
  const std::string run = at("run").string();
  ASSERT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);
  if (const char* const reason = whyDescriptorsCannotRunOut()) GTEST_SKIP() << reason;
  EXPECT_TRUE(inChild([&] {
    const bool isTold = takeEveryDescriptor() && open(file) == tOpenOutcome::kExhausted && !nOS::readWholeFile(file) &&
                        nOS::tSharedFile(run, "lock").openFailure().outcome == tOpenOutcome::kExhausted &&
                        openMutex() == kStatusTooManyOpenFiles;
    giveBackSomeDescriptors();
    return isTold && open(file) == tOpenOutcome::kOpened && openMutex() == kStatusSuccess;
  }));
}

// A folder closed to this account is still refused when nobody should trust it; a sound one closed to an account that
// has left the group keeps that account out of the locks that it made while it was a member.
TEST_F(OwnFiles, AnAccountOutsideTheGroupCanNeitherTrustNorUseTheRunFolder) {
  if (!isRoot()) GTEST_SKIP() << "playing other accounts takes root";
  const fs::path above = directory.path().parent_path();
  if (!asNobody([&] { return access(above.c_str(), X_OK) == 0; }, kRackGroup))
    GTEST_SKIP() << "another account cannot reach " << above << ": a folder on its way is closed to it";
  ASSERT_EQ(chown(directory.path().c_str(), 0, kRackGroup), 0);
  chmod(directory.path().c_str(), 02775);  // others may read the store and use the instruments
  const std::string run = at("run").string();
  ASSERT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);

  EXPECT_TRUE(asNobody([] { return openMutex() == kStatusSuccess; }, kRackGroup));
  struct stat made {};
  ASSERT_EQ(stat((run + "/Mutex.mutex").c_str(), &made), 0);
  EXPECT_EQ(made.st_uid, kNobody);
  EXPECT_TRUE(asNobody([&] {
    const bool isClosed = ::open((run + "/Mutex.mutex").c_str(), O_RDWR) < 0 && errno == EACCES;
    return isClosed && nOS::makeSharedFolder(run) == tOpenOutcome::kDenied &&
           openMutex() == kStatusNamedObjectUnavailable;
  }));

  ASSERT_EQ(chown(run.c_str(), kStranger, kStranger), 0);
  chmod(run.c_str(), 02770);
  EXPECT_TRUE(asNobody(
      [&] {
        const nOS::tOpenedFile opened = nOS::openSharedFolder(run);
        return opened.outcome == tOpenOutcome::kRefused && opened.refusal == tRefusal::kUntrustedOwner &&
               openMutex() == kStatusUnsafePlatformDirectory;
      },
      kRackGroup));
}

// Each leaves the lock file "lock" of run/ where another process that opens it by its name would not find it.
TEST_F(OwnFiles, ASharedFileKnowsWhenItsNameOrFolderLeadsElsewhere) {
  const fs::path run = at("run");
  const fs::path lock = run / "lock";
  const struct {
    const char* name;
    std::function<void()> move;
  } cases[] = {
      {"file removed", [&] { fs::remove(lock); }},
      {"file renamed", [&] { fs::rename(lock, run / "lock.old"); }},
      {"another file moved over it", [&] { fs::rename(directory.write("other", ""), lock); }},
      {"file removed and made anew", [&] { fs::remove(lock), directory.write("run/lock", ""); }},
      {"run/ renamed", [&] { fs::rename(run, at("run.old")); }},
      {"run/ renamed and made anew", [&] { fs::rename(run, at("run.old")), nOS::makeSharedFolder(run.string()); }},
      {"run/ and the file made anew",
       [&] { fs::rename(run, at("run.old")), nOS::makeSharedFolder(run.string()), directory.write("run/lock", ""); }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    fs::remove_all(at("run.old"));
    const nOS::tSharedFile file(run.string(), "lock");
    ASSERT_TRUE(file.isOpen());
    nOS::tSharedFile(run.string(), "lock").write("written", 7);  // what others do to it moves nothing
    EXPECT_FALSE(file.isMoved());
    each.move();
    EXPECT_TRUE(file.isMoved());
    EXPECT_FALSE(file.isLost());
  }
}

// The byte locks belong to the library's descriptor: a copy of the file that the program reads and closes, or a second
// object of it that is made and destroyed, drops none of them, and the second object is one more holder.
TEST_F(OwnFiles, AByteLockBelongsToItsDescriptorAloneAndHoldsAgainstEveryOther) {
  using enum nOS::tSharedFile::tByteLock;
  const std::string run = at("run").string();
  nOS::tSharedFile file(run, "lock");
  ASSERT_EQ(file.lockByte(5), kDone);
  const auto isHeldForOthers = [&] {
    return inChild([&] { return nOS::tSharedFile(run, "lock").testByte(5) == kHeldElsewhere; });
  };

  std::FILE* const copy = std::fopen((run + "/lock").c_str(), "rb");
  ASSERT_NE(copy, nullptr);
  std::fgetc(copy);
  std::fclose(copy);
  EXPECT_TRUE(isHeldForOthers());
  {
    nOS::tSharedFile second(run, "lock");
    EXPECT_EQ(second.testByte(5), kHeldElsewhere);
    EXPECT_EQ(second.lockByte(5), kHeldElsewhere);
    EXPECT_EQ(second.lockByte(6), kDone);
    EXPECT_EQ(file.testByte(6), kHeldElsewhere);
  }
  EXPECT_TRUE(isHeldForOthers());
  EXPECT_EQ(file.testByte(6), kDone);
  file.unlockByte(5);
  EXPECT_FALSE(isHeldForOthers());
}

// A process of an older version takes the bytes with the process's record locks, which see this version's locks and are
// seen by them. Such a lock belongs to the process, so it is held here by a descriptor of its own.
TEST_F(OwnFiles, AByteLockAndAnOlderProcessesRecordLockKeepEachOtherOut) {
  using enum nOS::tSharedFile::tByteLock;
  const std::string run = at("run").string();
  nOS::tSharedFile file(run, "lock");
  ASSERT_EQ(file.lockByte(5), kDone);
  const int older = ::open((run + "/lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(older, 0);
  const auto recordLock = [&](short type, u64 offset, int command) {
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(offset);
    region.l_len = 1;
    return fcntl(older, command, &region) == 0 ? region.l_type : -1;
  };
  EXPECT_EQ(recordLock(F_WRLCK, 5, F_GETLK), F_WRLCK);
  EXPECT_EQ(recordLock(F_WRLCK, 5, F_SETLK), -1);
  ASSERT_EQ(recordLock(F_WRLCK, 7, F_SETLK), F_WRLCK);
  EXPECT_EQ(file.testByte(7), kHeldElsewhere);
  EXPECT_EQ(file.lockByte(7), kHeldElsewhere);
  close(older);
  EXPECT_EQ(file.testByte(7), kDone);
}

TEST_F(OwnFiles, AReplacedFileKeepsItsAccessAndNoLinkIsWritten) {
  const std::string store = directory.write("store.json", "old");
  chmod(store.c_str(), 0646);
  ASSERT_TRUE(replaceWith(store, "new"));
  EXPECT_EQ(readFile(store), "new");
  EXPECT_EQ(modeOf(store), S_IFREG | 0644);

  const mode_t before = umask(0);
  ASSERT_TRUE(replaceWith(at("fresh").string(), "new"));
  umask(before);
  EXPECT_EQ(modeOf(at("fresh")), S_IFREG | 0660);

  // A link is replaced itself, and what it points at stays as it was.
  fs::create_symlink(precious, at("linked"));
  ASSERT_TRUE(replaceWith(at("linked").string(), "new"));
  EXPECT_EQ(readFile(precious), "the victim's");
  EXPECT_EQ(modeOf(at("linked")), S_IFREG | 0660);

  EXPECT_FALSE(replaceWith(at("none/file").string(), "new"));
  EXPECT_TRUE(nOS::tDraft(store, "abandoned").isWritten());
  EXPECT_EQ(readFile(store), "new");
  EXPECT_THAT(namesIn(directory.path()), testing::UnorderedElementsAre("store.json", "fresh", "linked"));
}

}  // namespace
