// The store of the platform's directory, as this process knows it. Safe between threads.
//
// The file is read once and kept in memory. Every save counts up a number in a small file beside the locks, which each
// process reads at its next look, so that it reads the store again only when that changed. An edit by hand counts
// nothing; it is noticed within a second.
#pragma once

#include <mutex>

#include "platform/os/tRecursiveMutex.h"
#include "platform/store/file/tContent.h"
#include "platform/store/tURL.h"

namespace nStore {

// The newest content; null on a failure. Never waits for a writer, except while that swaps the file.
tContentPtr getContent(tStatus2& status);
tContentPtr getContent(const nQVSTOV100::tURL& url, tStatus2& status);

// Changes with the content, and with every announceChange in any process. 0 on a failure.
u32 getRevision(tStatus2& status);
void announceChange(tStatus2& status);

void close();

// Keeps out the writers of other threads and processes, if the status is good after the constructor, for as long as
// run/store.writer stays in place: another process that removes, renames or replaces it lets the next writer lock
// another file, so save then saves nothing (kStatusStoreNotSaved), as it does where the system cannot tell.
class tWriteLock {
 public:
  explicit tWriteLock(tStatus2& status);
  tWriteLock(const tWriteLock&) = delete;
  tWriteLock& operator=(const tWriteLock&) = delete;
  ~tWriteLock();

  // What the file holds this instant, edits by hand included; null on a failure.
  tContentPtr readNewest(tStatus2& status) const;

  // Replaces the file in one step with a content that was made from readNewest's, or leaves it as it is. Writes
  // nothing where the content would be stored as the file has it.
  void save(const tContent& content, tStatus2& status) const;

 private:
  std::unique_lock<nOS::tRecursiveMutex> held;
};

// Saves the changes that made `after` of `before` on top of the newest content. Takes no lock where the two would be
// stored alike.
void saveChanges(const tContent& before, const tContent& after, tStatus2& status);

}  // namespace nStore
