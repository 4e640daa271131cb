// What the platform's wrappers of the system's files make of the system running out of memory.

#include <optional>
#include <string>

#include "platform/os/files.h"
#include "support/allocationFaults.h"
#include "support/allocations.h"
#include "support/tTemporaryDirectory.h"

namespace {

// Each round either does its work or throws std::bad_alloc; none takes the file for one that cannot be read or written.
TEST(SystemFiles, RunningOutOfMemoryIsNotAFileThatCannotBeOpened) {
  if (!kCLibraryIsWatched) GTEST_SKIP() << "the C library's allocations do not fail here";
  const tTemporaryDirectory directory;
  const std::string path = directory.write("file", "bytes");
  const std::string copy = (directory.path() / "copy").string();
  for (tAllocationSweep sweep; sweep.next();) {
    std::optional<std::string> bytes;
    bool isWritten = false;
    bool ranOut = false;
    sweep.run([&] {
      try {
        bytes = nOS::readWholeFile(path);
        nOS::tDraft draft(copy, "other bytes");
        isWritten = draft.isWritten() && draft.replace();
      } catch (const std::bad_alloc&) {
        ranOut = true;
      }
    });
    EXPECT_TRUE(!ranOut || sweep.hasFailed());
    if (ranOut) continue;
    EXPECT_EQ(bytes, "bytes");
    EXPECT_TRUE(isWritten);
    EXPECT_EQ(readFile(copy), "other bytes");
  }
}

}  // namespace
