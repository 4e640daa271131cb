#include "platform/store/storageSessions.h"

#include <random>

#include "platform/objects/registration.h"
#include "platform/store/deviceInterfaces.h"
#include "platform/store/file/storeFile.h"
#include "platform/text/utf8.h"

DEFINE_CLASS(nQVSTOV100::iDeviceSpecificStorageStateCheck)
DEFINE_CLASS(nQVSTOV100::iDeviceConfigurationSynchronizer)

namespace nQVSTOV100 {
namespace {

using namespace nQVTQXA100;
using nStore::tContent;
using nStore::tContentPtr;
using nStore::tRecord;

class tLocalSession final : public iStorageSession {
 public:
  tContentPtr getContent(tStatus2& status) const override { return nStore::getContent(status); }
};

constinit tLocalSession theLocalSession;

tYZGUID getBaseClass(tStorageClass storageClass) {
  switch (storageClass) {
    case kStorageClassCarrier: return nQVHOLM100::kBrannetCarrierClass;
    case kStorageClassCard: return nQVHOLM100::kBrannetCardClass;
    case kStorageClassDevice: return nQVHOLM100::kBrannetDeviceClass;
  }
  return {};
}

// Runs an operation of a reader or writer, which has no content if it failed to open.
template <typename tBody>
auto withContent(const tContentPtr& content, tStatus2& status, tBody body) {
  if (!content) status.setCode(kStatusBadPointer);
  return guarded(status, body);
}

template <typename tBody>
auto withObject(const tContentPtr& content, const tYZGUID& guid, tStatus2& status, tBody body) {
  const tRecord* const object = withContent(content, status, [&] { return content->requireObject(guid, status); });
  return guarded(status, [&] { return body(*object); });
}

template <typename T>
T readAttribute(const tContentPtr& content, const tYZGUID& guid, tAttributeID id, tStatus2& status) {
  return withObject(content, guid, status,
                    [&](const tRecord& object) { return content->read<T>(&object, id, status); });
}

// All of the change or, when memory runs out, none of it.
template <typename tChange>
void change(tContentPtr& content, tChange makeChange) {
  const auto changed = std::make_shared<tContent>(*content);
  makeChange(*changed);
  content = changed;
}

// Never one that follows from the name: what was cached for a device must not pass for its successor's.
tYZGUID makeRandomGUID() {
  std::random_device random;
  tYZGUID guid{random(), static_cast<u16>(random()), static_cast<u16>((random() & 0x0FFF) | 0x4000)};
  for (u8& byte : guid.data4) byte = static_cast<u8>(random());
  guid.data4[0] = (guid.data4[0] & 0x3F) | 0x80;
  return guid;
}

// Empty when the bag has none.
tName findText(const tPropertyBag& bag, tAttributeID id) {
  const auto entry = bag.find(id);
  const tName* const text = entry == bag.end() ? nullptr : std::get_if<tName>(entry->second.get());
  return text ? *text : tName();
}

// A device's own bag names no carrier, so it joins that of its first card.
void joinCarrier(tContent& content, const tRecord& device, const tName& carrierName) {
  const tRecord* const carrier = content.findObject(carrierName);
  if (!carrier || !content.derivesFrom(*carrier, nQVHOLM100::kBrannetCarrierClass)) return;
  if (device.findOwn(kAttributeParentName) || !content.derivesFrom(device, nQVHOLM100::kBrannetDeviceClass)) return;
  tRecord joined = device;
  joined.parent = carrier->guid;
  joined.nodes[{}][kAttributeParentName] = nStore::makeValue(carrier->name);
  content.put(std::move(joined));
}

// "Dev9" becomes "Dev10", and "Dev" "Dev2".
std::u16string countUp(std::u16string name) {
  const std::size_t firstDigit = name.find_last_not_of(u"0123456789") + 1;
  if (firstDigit == name.size()) return name + u'2';
  for (std::size_t i = name.size(); i-- > firstDigit; name[i] = u'0') {
    if (name[i]++ != u'9') return name;
  }
  return name.insert(firstDigit, 1, u'1');
}

}  // namespace

iStorageSession* tStorageSessionBuilderAndBroker::getSession(const tURL& url, tStatus2& status) {
  return nStore::getContent(url, status) ? &theLocalSession : nullptr;
}

// All callers share the one session, which holds nothing for them.
void tStorageSessionBuilderAndBroker::releaseSession(iStorageSession* session, tStatus2& status) {
  if (session != &theLocalSession) status.setCode(kStatusBadPointer);
}

tScopedStorageSession::tScopedStorageSession(const tURL& url, tStatus2& status)
    : session(tStorageSessionBuilderAndBroker::getSession(url, status)), status(status) {}

tScopedStorageSession::~tScopedStorageSession() {
  if (!session) return;
  withOwnStatus(status, [&](tStatus2& own) { tStorageSessionBuilderAndBroker::releaseSession(session, own); });
}

tStorageSessionReaderWithLock::tStorageSessionReaderWithLock(const iStorageSession* session, tStatus2& status) {
  if (!session) status.setCode(kStatusBadPointer);
  content = guarded(status, [&] { return session->getContent(status); });
}

tStorageSessionReaderWithLock::tStorageSessionReaderWithLock(tContentPtr content) : content(std::move(content)) {}

tStorageSessionReaderWithLock::~tStorageSessionReaderWithLock() = default;

tName tStorageSessionReaderWithLock::getName(const tYZGUID& object, tStatus2& status) const {
  return withObject(content, object, status, [](const tRecord& record) { return record.name; });
}

tYZGUID tStorageSessionReaderWithLock::getClassIDForObject(const tYZGUID& object, tStatus2& status) const {
  return withObject(content, object, status, [](const tRecord& record) { return record.inheritsFrom; });
}

tYZGUID tStorageSessionReaderWithLock::getObjectGUIDFromName(const tName& name, tStorageClass storageClass,
                                                             tStatus2& status) const {
  return withContent(content, status, [&] {
    const tRecord* const record = content->findObject(name);
    if (record && content->derivesFrom(*record, getBaseClass(storageClass))) return record->guid;
    status.setCode(kStatusNoSuchStoreObject);
    return tYZGUID{};
  });
}

tYZGUID tStorageSessionReaderWithLock::getParent(const tYZGUID& object, tStatus2& status) const {
  return withObject(content, object, status, [](const tRecord& record) { return record.parent; });
}

std::vector<tYZGUID> tStorageSessionReaderWithLock::getChildren(const tYZGUID& object, tStatus2& status) const {
  return withObject(content, object, status, [&](const tRecord&) { return content->getChildren(object); });
}

void tStorageSessionReaderWithLock::appendObjectsForStorageClass(tStorageClass storageClass,
                                                                 std::vector<tYZGUID>& objects,
                                                                 tStatus2& status) const {
  withContent(content, status, [&] {
    const std::vector<tYZGUID> found = content->getInstances(getBaseClass(storageClass));
    objects.insert(objects.end(), found.begin(), found.end());
  });
}

u32 tStorageSessionReaderWithLock::getAttributeU32(const tYZGUID& object, tAttributeID id, tStatus2& status) const {
  return readAttribute<u32>(content, object, id, status);
}

tName tStorageSessionReaderWithLock::getAttributeString(const tYZGUID& object, tAttributeID id,
                                                        tStatus2& status) const {
  return readAttribute<tName>(content, object, id, status);
}

tNames tStorageSessionReaderWithLock::getAttributeStringVtr(const tYZGUID& object, tAttributeID id,
                                                            tStatus2& status) const {
  return readAttribute<tNames>(content, object, id, status);
}

bool tStorageSessionReaderWithLock::isSimulated(const tYZGUID& object, tStatus2& status) const {
  return getAttributeU32(object, kAttributeIsSimulated, status) != 0;
}

tName tStorageSessionReaderWithLock::getUniqueName(const tName& name, tStatus2& status) const {
  return withContent(content, status, [&] {
    tName unique = name;
    while (content->findObject(unique)) unique = countUp(unique.str());
    return unique;
  });
}

bool tStorageSessionReaderWithLock::isInIllegalState(const tYZGUID& object, tStatus2& findings,
                                                     tStatus2& status) const {
  withObject(content, object, status, [&](const tRecord& record) {
    if (record.findOwn(kAttributeParentName) && !content->find(record.parent)) {
      return findings.setCode(kStatusStoreConflict);
    }
    const tName checkName = content->read<tName>(&record, kAttributeStateCheckClassName, status);
    if (checkName.empty()) return;
    const auto check = nQVVANT100::createByName<iDeviceSpecificStorageStateCheck>(toUTF8(checkName), status);
    if (check) check->checkDeviceState(*this, object, findings, status);
  });
  return findings.isFatal() || status.isFatal();
}

tStorageSessionWriterWithLock::tStorageSessionWriterWithLock() = default;

tStorageSessionWriterWithLock::tStorageSessionWriterWithLock(iStorageSession* session, tStatus2& status) {
  if (!session) status.setCode(kStatusBadPointer);
  guarded(status, [&] {
    auto taken = std::make_unique<nStore::tWriteLock>(status);
    content = base = taken->readNewest(status);
    if (content) lock = std::move(taken);
  });
}

tStorageSessionWriterWithLock::~tStorageSessionWriterWithLock() = default;

void tStorageSessionWriterWithLock::openWithoutLock(const iStorageSession* session, tStatus2& status) {
  if (!session) status.setCode(kStatusBadPointer);
  content = base = guarded(status, [&] { return session->getContent(status); });
}

bool tStorageSessionWriterWithLock::hasChanges(tStatus2& status) const {
  return withContent(content, status, [&] { return !nStore::isStoredAlike(*base, *content); });
}

tYZGUID tStorageSessionWriterWithLock::addObject(tStorageClass storageClass, const tPropertyBag& bag,
                                                 tStatus2& status) {
  return withContent(content, status, [&] {
    tRecord object;
    object.name = findText(bag, kAttributeObjectName);
    if (object.name.empty()) status.setCode(kStatusNoSuchProperty);
    if (content->findObject(object.name)) status.setCode(kStatusStoreConflict);
    const tRecord* const model =
        content->findSubclass(getBaseClass(storageClass), findText(bag, kAttributeObjectModelName));
    if (!model) status.setCode(kStatusNoSuchStoreObject);
    for (const auto& [id, value] : bag) {
      if (id == kAttributeObjectName || id == kAttributeObjectModelName) continue;
      if (!value || !nStore::canStore(id, *value)) status.setCode(kStatusNoSuchProperty);
      object.nodes[{}][id] = value;
    }
    if (status.isFatal()) return tYZGUID{};

    const tYZGUID guid = object.guid = makeRandomGUID();
    object.inheritsFrom = model->guid;
    const tRecord* const parent = content->findObject(findText(bag, kAttributeParentName));
    if (parent) object.parent = parent->guid;
    change(content, [&](tContent& changed) {
      changed.put(std::move(object));
      if (parent) joinCarrier(changed, *parent, findText(bag, kAttributeCarrierName));
    });
    return guid;
  });
}

void tStorageSessionWriterWithLock::deleteObject(const tYZGUID& object, tStatus2& status) {
  withObject(content, object, status,
             [&](const tRecord&) { change(content, [&](tContent& changed) { changed.erase(object); }); });
}

void tStorageSessionWriterWithLock::setAttribute(const tYZGUID& object, tAttributeID id, nQVPIRK100::tValue value,
                                                 tStatus2& status) {
  withObject(content, object, status, [&](const tRecord& record) {
    // An object keeps the parent that it was added to.
    if (id == kAttributeParentName || !nStore::canStore(id, value)) return status.setCode(kStatusNoSuchProperty);
    change(content, [&](tContent& changed) { changed.setValue(record, {}, id, nStore::makeValue(std::move(value))); });
  });
}

void tStorageSessionWriterWithLock::setAttributeU32(const tYZGUID& object, tAttributeID id, u32 value,
                                                    tStatus2& status) {
  setAttribute(object, id, value, status);
}

void tStorageSessionWriterWithLock::setAttributeString(const tYZGUID& object, tAttributeID id, const tName& value,
                                                       tStatus2& status) {
  guarded(status, [&] { setAttribute(object, id, value, status); });
}

void tStorageSessionWriterWithLock::setAttributeStringVtr(const tYZGUID& object, tAttributeID id, const tNames& value,
                                                          tStatus2& status) {
  guarded(status, [&] { setAttribute(object, id, value, status); });
}

void tStorageSessionWriterWithLock::save(tStatus2& status) {
  withContent(content, status, [&] {
    if (!lock) return status.setCode(kStatusNotLockOwner);
    nStore::saveChanges(*base, *content, status);
    if (status.isNotFatal()) base = content;
  });
}

bool nStorageSessionMultiClass::isPresent(const tStorageSessionReaderWithLock& reader, const tYZGUID& object,
                                          tStatus2& status) {
  return withObject(reader.content, object, status,
                    [&](const tRecord& record) { return reader.content->isPresent(record); });
}

bool nStorageSessionModularInstr::isIVISimulated(const tStorageSessionReaderWithLock& reader, const tYZGUID& object,
                                                 tStatus2& status) {
  return withObject(reader.content, object, status,
                    [&](const tRecord& record) { return reader.content->isIVISimulated(record); });
}

tName nStorageSessionBrannetCard::generateBrannetCardName(const tName& carrier, u32 slot, tStatus2& status) {
  return guarded(status, [&] { return carrier + nQVTQXS100::fromUTF8("/Card" + std::to_string(slot)); });
}

}  // namespace nQVSTOV100
