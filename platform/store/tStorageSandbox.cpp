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
    // The carriers are reached first, so that one that cannot be costs no save, and outside the lock, since a driver
    // that starts writes to the store.
    std::set<tYZGUID> carrierGUIDs;
    collectCarriers(*writer.base, objects, carrierGUIDs, status);
    collectCarriers(*writer.content, objects, carrierGUIDs, status);
    std::vector<tCarrier> carriers;
    for (const tYZGUID& guid : carrierGUIDs) carriers.push_back(reachCarrier(guid, status));

    const auto [before, after] = store(objects, status);
    if (status.isFatal()) return;

    for (const tCarrier& carrier : carriers) {
      if (status.isNotFatal()) carrier.synchronizer->synchronizeCarrier(source, status);
    }
    if (status.isNotFatal()) {
      writer.content = writer.base = after;
      return;
    }

    tStatus2 undoing;
    nStore::saveChanges(*after, *before, undoing);
    for (const tCarrier& carrier : carriers) {
      tStatus2 dropped;
      carrier.synchronizer->synchronizeCarrier(source, dropped);
    }
  });
}

std::pair<tContentPtr, tContentPtr> tStorageSandbox::store(const std::vector<tYZGUID>& objects,
                                                           tStatus2& status) const {
  const nStore::tWriteLock lock(status);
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
  if (after->getRecords() != before->getRecords()) lock.save(*after, status);
  return {before, after};
}

}  // namespace nQVSTOV100
