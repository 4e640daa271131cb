/*
 * Checks how the platform's file functions behave on Windows: which kinds of file they open or
 * refuse, which names cannot be moved or replaced while a handle is held, and that a draft either
 * replaces its target or disappears. The tests set up pipes, links and moves through the Windows
 * API directly and then look at the outcome that the wrappers report. The last test checks where a
 * library is searched for by its bare name.
 */
#include <gmock/gmock.h>
#include <windows.h>

#include "platform/os/files.h"
#include "platform/os/modules.h"
#include "platform/os/tSharedFile.h"
#include "support/tTemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using nOS::tOpenOutcome;
using nOS::tOpenPurpose;

// A draft that was not written completely never reaches replace, so the old file stays as it was.
bool replaceWith(const std::string& path, std::string_view bytes) {
  nOS::tDraft draft(path, bytes);
  return draft.isWritten() && draft.replace();
}

tOpenOutcome open(const std::string& path, tOpenPurpose purpose = tOpenPurpose::kRead) {
  return nOS::openOwnFile(path, purpose).outcome;
}

TEST(OwnFiles, OnlyAFileOnADiskIsOpenedAndNoReparsePointIsFollowed) {
  const tTemporaryDirectory directory;
  // The name begins with a Greek rho, so these paths work only if their UTF-8 is converted as
  // such.
  const fs::path folder = directory.path() / u8"\u03C1ack";
  const std::string file = directory.write(fs::relative(folder, directory.path()) / "file", "text");
  EXPECT_EQ(open(file), tOpenOutcome::kOpened);
  EXPECT_EQ(nOS::readWholeFile(file), "text");
  EXPECT_EQ(open(utf8PathOf(folder / "missing")), tOpenOutcome::kMissing);
  EXPECT_EQ(open(utf8PathOf(folder)), tOpenOutcome::kDenied);  // the system opens no folder as a file
  EXPECT_EQ(nOS::makeSharedFolder(file), tOpenOutcome::kRefused);
  EXPECT_EQ(nOS::makeSharedFolder(utf8PathOf(folder / "run")), tOpenOutcome::kOpened);
  EXPECT_TRUE(nOS::tSharedFile(utf8PathOf(folder / "run"), "lock").isOpen());

  // The process id keeps two runs at the same time from asking for the same pipe.
  const std::wstring pipeName = L"\\\\.\\pipe\\relvou-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  EXPECT_EQ(open(std::string(pipeName.begin(), pipeName.end())), tOpenOutcome::kRefused);
  CloseHandle(pipe);

  // Wine reports a link as made, and makes none.
  const fs::path link = folder / "link";
  // Making a link can also need a privilege that the user lacks, so the link's own attributes, not
  // the result of this call, decide whether the checks below run.
  CreateSymbolicLinkW(link.c_str(), (folder / "file").c_str(), 0);
  if (GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
    EXPECT_EQ(open(utf8PathOf(link)), tOpenOutcome::kRefused);
    EXPECT_FALSE(nOS::tSharedFile(utf8PathOf(folder), "link").isOpen());
  }
}

// Nobody moves run\ or a file that the library locks while they are held, so that whoever opens their names later
// opens the same files; once they are let go, they may be moved.
TEST(OwnFiles, ARunFolderAndItsFilesStayInPlaceWhileHeldAndHaveOneName) {
  const tTemporaryDirectory directory;
  const fs::path run = directory.path() / "run";
  const fs::path moved = directory.path() / "moved";
  {
    // The folder does not exist yet, so this call has to make it as well as open it.
    const nOS::tOpenedFile folder = nOS::openSharedFolder(utf8PathOf(run));
    ASSERT_EQ(folder.outcome, tOpenOutcome::kOpened);
    EXPECT_FALSE(MoveFileExW(run.c_str(), moved.c_str(), 0));
  }
  {
    const nOS::tSharedFile lock(utf8PathOf(run), "lock");
    ASSERT_TRUE(lock.isOpen());
    EXPECT_FALSE(MoveFileExW(run.c_str(), moved.c_str(), 0));
    EXPECT_FALSE(MoveFileExW((run / "lock").c_str(), (directory.path() / "lock").c_str(), 0));
    EXPECT_FALSE(DeleteFileW((run / "lock").c_str()));
    const std::string other = directory.write("other", "");
    // Renaming another file over the lock would also put a different file behind its name, without
    // moving or deleting the lock itself.
    EXPECT_FALSE(MoveFileExW(fs::path(other).c_str(), (run / "lock").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(lock.isMoved());
  }
  EXPECT_TRUE(MoveFileExW(run.c_str(), moved.c_str(), 0));

  const nOS::tOpenedFile folder = nOS::openSharedFolder(utf8PathOf(moved));
  const std::string precious = directory.write("precious", "the victim's");
  // The hard link makes count a second name of precious. Sharing count would let writes through to
  // a file outside the folder, so it is refused with kSecondName.
  ASSERT_TRUE(CreateHardLinkW((moved / "count").c_str(), fs::path(precious).c_str(), nullptr));
  const nOS::tOpenedFile count = nOS::openOwnFileIn(folder.handle, "count", tOpenPurpose::kShare);
  EXPECT_EQ(count.outcome, tOpenOutcome::kRefused);
  EXPECT_EQ(count.refusal, nOS::tRefusal::kSecondName);
  EXPECT_EQ(open(precious), tOpenOutcome::kOpened);
  // Two names do not matter for kRead, but kReadWritten refuses them.
  EXPECT_EQ(open(precious, tOpenPurpose::kReadWritten), tOpenOutcome::kRefused);
  EXPECT_EQ(readFile(precious), "the victim's");
}

TEST(OwnFiles, AReplacedFileLeavesNoDraft) {
  const tTemporaryDirectory directory;
  const std::string store = directory.write("store.json", "old");
  ASSERT_TRUE(replaceWith(store, "new"));
  EXPECT_EQ(readFile(store), "new");
  EXPECT_FALSE(replaceWith(utf8PathOf(directory.path() / "none/file"), "new"));
  // The temporary draft is destroyed at the end of this statement without a replace; its file has
  // to go with it, or the listing below would show a second name.
  EXPECT_TRUE(nOS::tDraft(store, "abandoned").isWritten());
  EXPECT_EQ(readFile(store), "new");
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(directory.path())) names.push_back(entry.path().filename());
  EXPECT_THAT(names, testing::ElementsAre("store.json"));
}

// A library that anybody could leave in the caller's current folder is not loaded from there.
TEST(Modules, ABareNameIsNotLookedForInTheCurrentFolder) {
  const tTemporaryDirectory directory;
  fs::copy_file(RELVOU_BUILD_DIR "/bin/gxrt.dll", directory.path() / "planted.dll");
  const fs::path before = fs::current_path();
  fs::current_path(directory.path());
  const nOS::tModule planted(nOS::loadModule(u"planted.dll"));
  // The old folder is restored before any check, as Windows does not remove a directory that is a
  // process's current one.
  fs::current_path(before);
  EXPECT_FALSE(planted);
  // Loading by full path shows that the file is a working library, so the refusal above is due to
  // the search and not to the file.
  EXPECT_TRUE(nOS::tModule(nOS::loadModule((directory.path() / "planted.dll").u16string())));
}

}  // namespace
