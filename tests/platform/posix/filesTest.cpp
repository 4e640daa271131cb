#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/os/files.h"
#include "platform/os/tSharedFile.h"
#include "platform/sync/iSync.h"
#include "platform/sync/tMemBlockReferenceBase.h"
#include "support/fifo.h"
#include "support/tTemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using nOS::tOpenOutcome;
using nOS::tOpenPurpose;
using nQVTRAK100::tStatus2;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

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

// Runs the check as another account, the one that nobody uses, in a child process.
bool asNobody(const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child == 0) _exit(setgid(kNoGroup) == 0 && setuid(kNobody) == 0 && check() ? 0 : 1);
  int outcome = 0;
  waitpid(child, &outcome, 0);
  return WIFEXITED(outcome) && WEXITSTATUS(outcome) == 0;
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
  EXPECT_EQ(modeOf(at("run")), S_IFDIR | 02770);
  EXPECT_EQ(modeOf(at("run/lock")), S_IFREG | 0660);

  // The configuration sessions' table, which the first opener would clear.
  constexpr char kTable[] = "qvBrannetConfigSessionManagerSharedMemory";
  fs::create_symlink(precious, at("run/qvBrannetConfigSessionManagerSharedMemory.memory"));
  tStatus2 status;
  tMemBlockReferenceBase table;
  table.openSharedMemory(kTable, 0xA08, tMemBlockReferenceBase::kCreateNew, status);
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
  } cases[] = {
      {"open to all", [](const fs::path& path) { chmod(path.c_str(), 0777); }, false},
      {"readable by all", [](const fs::path& path) { chmod(path.c_str(), 0755); }, false},
      {"a link", [&](const fs::path& path) { fs::remove(path), fs::create_directory_symlink(elsewhere.path(), path); },
       false},
      {"another account's", [](const fs::path& path) { EXPECT_EQ(chown(path.c_str(), kNobody, kNoGroup), 0); }, true},
  };
  const std::string run = at("run").string();
  for (const auto& each : cases) {
    if (each.needsRoot && !isRoot()) continue;
    fs::remove_all(run);
    ASSERT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);
    each.make(run);
    EXPECT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kRefused) << each.name;
    EXPECT_FALSE(nOS::tSharedFile(run, "store.count").isOpen()) << each.name;
    tStatus2 status;
    iSync* const sync = syncOpen({.name = "Mutex"}, status);
    EXPECT_EQ(status.getCode(), kStatusUnsafePlatformDirectory) << each.name;
    syncClose(sync);
  }
  EXPECT_THAT(namesIn(elsewhere.path()), testing::ElementsAre("precious"));
  fs::remove_all(run);
  EXPECT_EQ(nOS::makeSharedFolder(run), tOpenOutcome::kOpened);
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
