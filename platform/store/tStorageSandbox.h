#pragma once

#include "platform/store/storageSessions.h"

namespace nQVSTOV100 {

// Changes that nobody else sees until they are synchronized. It holds no lock, and may pass from thread to thread.
//
// It shows one store throughout: the store as it was when the sandbox was made, when it was last brought up to date,
// or when it last stored its changes, with the changes on top. What other processes store meanwhile shows only after
// the next of these.
class PLATFORM_API tStorageSandbox {
 public:
  tStorageSandbox(const tName& host, tStatus2& status);

  // Always the same writer.
  tStorageSessionWriterWithLock* getSandboxWriterPtr(tStatus2& status);

  // Shows the newest store, with the changes on top. A failure leaves the sandbox as it was.
  void update(tStatus2& status);

  // The store outside the sandbox, as it is now.
  iStorageSession* getSourceStorageSessionPtr(tStatus2& status) const;

  // The store outside the sandbox, as the sandbox shows it.
  tStorageSessionReaderWithLock getSourceReader(tStatus2& status) const;

  // Stores what happened to the listed objects (added, changed or deleted) on top of the newest store, once the
  // synchronizer of each carrier concerned has given the carrier the store as it would then be. All of that happens
  // under the writers' lock, with each carrier's driver held. A name that has been taken meanwhile
  // (kStatusStoreConflict), a finding of an object's state check, a carrier's refusal and a failed save all store
  // nothing: the carriers are then given the store as it is again, and the sandbox keeps its changes. After a success
  // the sandbox has none.
  void synchronize(const std::vector<tYZGUID>& objects, tStatus2& status);

  // The sandbox's changes at one moment, to which it can go back. Neither operation can fail.
  struct tSavepoint {
    std::shared_ptr<const nStore::tContent> base, content;
  };
  tSavepoint getSavepoint() const noexcept { return {writer.base, writer.content}; }
  void rollBack(const tSavepoint& savepoint) noexcept {
    writer.base = savepoint.base;
    writer.content = savepoint.content;
  }

 private:
  using tContentPtr = std::shared_ptr<const nStore::tContent>;

  // Gives the store's content as it is, and as it would be with the changes; the status has what the store refuses.
  std::pair<tContentPtr, tContentPtr> prepare(const nStore::tWriteLock& lock, const std::vector<tYZGUID>& objects,
                                              tStatus2& status) const;

  iStorageSession* source = nullptr;
  tStorageSessionWriterWithLock writer;
};

}  // namespace nQVSTOV100
