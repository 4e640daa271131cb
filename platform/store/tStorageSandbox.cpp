#include "platform/store/tStorageSandbox.h"

#include <set>

#include "platform/driver/tDriverBroker.h"
#include "platform/status/guarded.h"
#include "platform/store/deviceInterfaces.h"
#include "platform/store/file/storeFile.h"

namespace nQVSTOV100 {
namespace {

using nQVBROD120::tDriverBroker;
using nQVVANT100::objectCast;
using nStore::tContent;
using nStore::tContentPtr;
using nStore::tRecord;

struct tCarrier {
  std::unique_ptr<nQVVANT100::tObject, nQVBROD120::tClientDestroyer> client;
  iDeviceConfigurationSynchronizer* synchronizer = nullptr;
};

// The store as a commit would leave it, or as it was, for the carriers to be told without a save.
class tProspect final : public iStorageSession {
 public:
  explicit tProspect(tContentPtr content) : content(std::move(content)) {}
  tContentPtr getContent(tStatus2&) const override { return content; }

 private:
  tContentPtr content;
};

// A carrier whose class names no client has nothing to be told.
void collectCarriers(const tContent& content, const std::vector<tYZGUID>& objects, std::set<tYZGUID>& carriers,
                     tStatus2& status) {
  for (const tYZGUID& guid : objects) {
    const tRecord* const object = content.find(guid);
    const tRecord* const carrier = object ? content.findHolder(*object, nQVHOLM100::kBrannetCarrierClass) : nullptr;
    if (!content.read<tName>(carrier, nQVTQXA100::kAttributeClientClassName, status).empty()) {
      carriers.insert(carrier->guid);
    }
  }
}

tCarrier reachCarrier(const tYZGUID& guid, tStatus2& status) {
  tCarrier carrier;
  carrier.client.reset(tDriverBroker::createDriverClient(guid, "", status));
  if (auto* const client = objectCast<nQVBROD120::iDriverClient>(carrier.client.get())) {
    carrier.synchronizer = objectCast<iDeviceConfigurationSynchronizer>(
        client->queryInterface(iDeviceConfigurationSynchronizer::staticGetClass(), status));
  }
  if (!carrier.synchronizer) status.setCode(kStatusWrongClass);
  return carrier;
}

}  // namespace

tStorageSandbox::tStorageSandbox(const tName& host, tStatus2& status)
    : source(tStorageSessionBuilderAndBroker::getSession(tURL(host, status), status)) {
  writer.content = writer.base = nStore::getContent(status);
}

tStorageSessionWriterWithLock* tStorageSandbox::getSandboxWriterPtr(tStatus2& status) {
  if (!writer.base) status.setCode(kStatusBadPointer);
  return status.isFatal() ? nullptr : &writer;
}

void tStorageSandbox::update(tStatus2& status) {
  if (!writer.base) status.setCode(kStatusBadPointer);
  const tContentPtr newest = guarded(status, [&] { return nStore::getContent(status); });
  guarded(status, [&] {
    if (newest == writer.base) return;
    const auto merged = std::make_shared<tContent>(*newest);
    merged->applyChanges(*writer.base, *writer.content);
    writer.content = merged;
    writer.base = newest;
  });
}

iStorageSession* tStorageSandbox::getSourceStorageSessionPtr(tStatus2& status) const {
  if (!source) status.setCode(kStatusBadPointer);
  return status.isFatal() ? nullptr : source;
}

tStorageSessionReaderWithLock tStorageSandbox::getSourceReader(tStatus2& status) const {
  if (!writer.base) status.setCode(kStatusBadPointer);
  return tStorageSessionReaderWithLock(status.isFatal() ? nullptr : writer.base);
}

void tStorageSandbox::synchronize(const std::vector<tYZGUID>& objects, tStatus2& status) {
  if (!writer.base) status.setCode(kStatusBadPointer);
  guarded(status, [&] {
    // Each carrier's driver is started and held before the store's lock is taken, as a driver that starts takes that
    // lock; held, it starts nothing while the carrier is told under the lock, and no other thread's call comes in
    // between.
    std::set<tYZGUID> carrierGUIDs;
    collectCarriers(*writer.base, objects, carrierGUIDs, status);
    collectCarriers(*writer.content, objects, carrierGUIDs, status);
    std::vector<nQVBROD120::tDriverHold> holds;
    std::vector<tCarrier> carriers;
    for (const tYZGUID& guid : carrierGUIDs) {
      holds.emplace_back(guid, status);
      carriers.push_back(reachCarrier(guid, status));
    }
    if (status.isFatal()) return;

    // The carriers judge the store as the commit would leave it before anything is saved, so that a refusal, or a
    // process that dies meanwhile, leaves the store as it was, and no other process ever sees the refused change.
    const nStore::tWriteLock lock(status);
    const auto [before, after] = prepare(lock, objects, status);
    if (status.isFatal()) return;
    tProspect prospect(after);
    for (const tCarrier& carrier : carriers) {
      if (status.isNotFatal()) carrier.synchronizer->synchronizeCarrier(&prospect, status);
    }
    if (status.isNotFatal() && after->getRecords() != before->getRecords()) lock.save(*after, status);
    if (status.isNotFatal()) {
      writer.content = writer.base = after;
      return;
    }

    // What was sent before the failure is taken back: the carriers get the devices of the store as it is.
    tProspect kept(before);
    for (const tCarrier& carrier : carriers) {
      tStatus2 dropped;
      carrier.synchronizer->synchronizeCarrier(&kept, dropped);
    }
  });
}

std::pair<tContentPtr, tContentPtr> tStorageSandbox::prepare(const nStore::tWriteLock& lock,
                                                             const std::vector<tYZGUID>& objects,
                                                             tStatus2& status) const {
  const tContentPtr before = lock.readNewest(status);
  if (!before) return {};
  const auto after = std::make_shared<tContent>(*before);
  after->applyChanges(*writer.base, *writer.content, &objects);
  if (after->hasTwoObjectsOfOneName()) status.setCode(kStatusStoreConflict);

  const tStorageSessionReaderWithLock result(after);
  for (const tYZGUID& object : objects) {
    tStatus2 findings;
    if (after->find(object) && result.isInIllegalState(object, findings, status)) status.merge(findings);
  }
  return {before, after};
}

}  // namespace nQVSTOV100
