// Reading and changing the store's objects. A reader or writer belongs to the thread that opened it.
//
// A failed read gives zero or an empty value: kStatusNoSuchStoreObject for an unknown GUID or name,
// kStatusNoSuchProperty for an attribute that the object lacks or that is of another type.
#pragma once

#include <map>
#include <memory>

#include "platform/attributes/storeAttributes.h"
#include "platform/objects/tGUID.h"
#include "platform/store/tURL.h"
#include "platform/store/tValue.h"

namespace nStore {
class tContent;
class tWriteLock;
}  // namespace nStore

namespace nQVSTOV100 {

using nQVTQXA100::tAttributeID;
using nQVTQXA100::tStorageClass;
using tPropertyBag = std::map<tAttributeID, nQVPIRK100::tValuePtr>;

// The way to one store, for readers and writers to be opened on.
class iStorageSession {
 public:
  virtual std::shared_ptr<const nStore::tContent> getContent(tStatus2& status) const = 0;

 protected:
  ~iStorageSession() = default;
};

class PLATFORM_API tStorageSessionBuilderAndBroker {
 public:
  // Null when the store is missing, damaged or not local.
  static iStorageSession* getSession(const tURL& url, tStatus2& status);
  static void releaseSession(iStorageSession* session, tStatus2& status);
};

// Holds a session for a scope. The outcome of giving it back is merged into the status, which must outlive this.
class PLATFORM_API tScopedStorageSession {
 public:
  tScopedStorageSession(const tURL& url, tStatus2& status);
  tScopedStorageSession(const tScopedStorageSession&) = delete;
  tScopedStorageSession& operator=(const tScopedStorageSession&) = delete;
  ~tScopedStorageSession();

  iStorageSession* get() const { return session; }

 private:
  iStorageSession* session;
  tStatus2& status;
};

// Sees the store as it was when the reader was opened, and makes nobody wait. One that failed to open may be called,
// and answers kStatusBadPointer.
class PLATFORM_API tStorageSessionReaderWithLock {
 public:
  tStorageSessionReaderWithLock(const iStorageSession* session, tStatus2& status);
  tStorageSessionReaderWithLock(const tStorageSessionReaderWithLock&) = delete;
  tStorageSessionReaderWithLock& operator=(const tStorageSessionReaderWithLock&) = delete;
  virtual ~tStorageSessionReaderWithLock();

  tURL getHostURL() const { return {}; }

  tName getName(const tYZGUID& object, tStatus2& status) const;
  tYZGUID getClassIDForObject(const tYZGUID& object, tStatus2& status) const;
  tYZGUID getObjectGUIDFromName(const tName& name, tStorageClass storageClass, tStatus2& status) const;

  // The null GUID for an object at the top.
  tYZGUID getParent(const tYZGUID& object, tStatus2& status) const;

  // These two go in store order.
  std::vector<tYZGUID> getChildren(const tYZGUID& object, tStatus2& status) const;
  void appendObjectsForStorageClass(tStorageClass storageClass, std::vector<tYZGUID>& objects, tStatus2& status) const;

  // An object inherits from its class what it does not say itself.
  u32 getAttributeU32(const tYZGUID& object, tAttributeID id, tStatus2& status) const;
  tName getAttributeString(const tYZGUID& object, tAttributeID id, tStatus2& status) const;
  tNames getAttributeStringVtr(const tYZGUID& object, tAttributeID id, tStatus2& status) const;

  bool isSimulated(const tYZGUID& object, tStatus2& status) const;

  // The name itself when no object of any kind has it; otherwise with its closing number counted up ("Dev1" becomes
  // "Dev2", and so does "Dev") until none has.
  tName getUniqueName(const tName& name, tStatus2& status) const;

  // Whether the object's parent is gone, or the state check that its class names finds fault with it. The fault goes
  // to findings. True also when the check itself fails.
  bool isInIllegalState(const tYZGUID& object, tStatus2& findings, tStatus2& status) const;

 protected:
  explicit tStorageSessionReaderWithLock(std::shared_ptr<const nStore::tContent> content = {});

  std::shared_ptr<const nStore::tContent> content;

 private:
  friend class nStorageSessionModularInstr;
  friend class nStorageSessionMultiClass;
  friend class tStorageSandbox;
};

// Keeps out the other writers of every process while it lives, but no reader, as long as run/store.writer stays in
// place (see nStore::tWriteLock: where it does not, save stores nothing). It reads its own changes; nobody else sees
// them before save, which stores all of them or none.
class PLATFORM_API tStorageSessionWriterWithLock : public tStorageSessionReaderWithLock {
 public:
  tStorageSessionWriterWithLock(iStorageSession* session, tStatus2& status);
  ~tStorageSessionWriterWithLock() override;

  // The bag must hold kAttributeObjectName, a name that is free (or kStatusStoreConflict), and
  // kAttributeObjectModelName, which picks the class. A card becomes a child of the device it names, and that device a
  // child of the card's carrier.
  tYZGUID addObject(tStorageClass storageClass, const tPropertyBag& bag, tStatus2& status);

  // Its children stay, and are for the caller to delete.
  void deleteObject(const tYZGUID& object, tStatus2& status);

  void setAttributeU32(const tYZGUID& object, tAttributeID id, u32 value, tStatus2& status);
  void setAttributeString(const tYZGUID& object, tAttributeID id, const tName& value, tStatus2& status);
  void setAttributeStringVtr(const tYZGUID& object, tAttributeID id, const tNames& value, tStatus2& status);

  // The writer of a sandbox answers kStatusNotLockOwner: only the sandbox can store its work.
  void save(tStatus2& status);

  // Runs the steps, which change the store through the writer that they are given, first on the store as it is and
  // with no lock. Only where that changes what the store would hold does it run them again, on a writer that holds the
  // lock, and save what they did there. So steps that find nothing to change need no right to write the store, and
  // keep nobody waiting. The steps must not save.
  template <typename tSteps>
  static void changeWhereNeeded(iStorageSession* session, tStatus2& status, tSteps steps) {
    bool isNeeded = false;
    {
      tStorageSessionWriterWithLock trial;
      trial.openWithoutLock(session, status);
      steps(trial);
      isNeeded = trial.hasChanges(status);
    }
    if (!isNeeded || status.isFatal()) return;
    tStorageSessionWriterWithLock writer(session, status);
    steps(writer);
    writer.save(status);
  }

 private:
  friend class tStorageSandbox;

  tStorageSessionWriterWithLock();

  void openWithoutLock(const iStorageSession* session, tStatus2& status);
  bool hasChanges(tStatus2& status) const;

  void setAttribute(const tYZGUID& object, tAttributeID id, nQVPIRK100::tValue value, tStatus2& status);

  std::unique_ptr<nStore::tWriteLock> lock;
  std::shared_ptr<const nStore::tContent> base;  // what the changes were made to
};

class PLATFORM_API nStorageSessionMultiClass {
 public:
  // False for an object that is marked missing. What is simulated cannot go missing: neither a simulated object of a
  // simulated carrier, nor anything in an IVI-simulated one.
  static bool isPresent(const tStorageSessionReaderWithLock& reader, const tYZGUID& object, tStatus2& status);
};

class PLATFORM_API nStorageSessionModularInstr {
 public:
  // Whether the object, or one that holds it, is simulated by the instrument driver alone.
  static bool isIVISimulated(const tStorageSessionReaderWithLock& reader, const tYZGUID& object, tStatus2& status);
};

class PLATFORM_API nStorageSessionBrannetCard {
 public:
  // Such as "Carrier1/Card3".
  static tName generateBrannetCardName(const tName& carrier, u32 slot, tStatus2& status);
};

}  // namespace nQVSTOV100
