#include "platform/store/tHOLConfiguration.h"

#include "platform/objects/registration.h"
#include "platform/store/file/storeFile.h"
#include "platform/store/vrxObjects.h"
#include "platform/store/wrapperInterfaces.h"

DEFINE_CLASS(nQVHOLM100::iVRXObject)
DEFINE_CLASS(nQVHOLM100::iVRXSwitch)
DEFINE_CLASS(nQVHOLM100::iVRXSwitchCapabilities)

namespace nQVHOLM100 {
namespace {

using nStore::tContent;
using nStore::tPath;
using nStore::tRecord;

template <typename tBody>
auto withContent(tStatus2& status, tBody body) {
  const nStore::tContentPtr content = nStore::getContent(status);
  return guarded(status, [&] { return body(*content); });
}

template <typename tBody>
auto withObject(const tYZGUID& guid, tStatus2& status, tBody body) {
  return withContent(status, [&](const tContent& content) {
    const tRecord* const object = content.requireObject(guid, status);
    return guarded(status, [&] { return body(content, *object); });
  });
}

tYZGUID requireGUID(const tRecord* record, tStatus2& status) {
  if (!record) status.setCode(kStatusNoSuchStoreObject);
  return record ? record->guid : tYZGUID{};
}

// The record itself for a class that is no capability's.
tPath findCapability(const tYZGUID& capabilityClass) {
  for (tPath path{1, 0}; path.capability <= nStore::getCapabilityKinds().size(); ++path.capability) {
    if (path.getKind().classGUID == capabilityClass) return path;
  }
  return {};
}

constinit const tHOLConfiguration theLocalConfiguration;

}  // namespace

tYZGUID tDeviceConfiguration::getDeviceGuidByDeviceIdentifier(const tName& identifier, tStatus2& status) const {
  return withContent(status,
                     [&](const tContent& content) { return requireGUID(content.findObject(identifier), status); });
}

std::vector<tYZGUID> tDeviceConfiguration::getConnectedAccessoriesForDevice(const tYZGUID& device,
                                                                            tStatus2& status) const {
  return withObject(device, status, [&](const tContent& content, const tRecord&) {
    std::vector<tYZGUID> accessories = content.getInstances(kTerminalBlockClass);
    std::erase_if(accessories, [&](const tYZGUID& accessory) { return content.find(accessory)->parent != device; });
    return accessories;
  });
}

std::vector<tYZGUID> tSwitchConfiguration::getClassIDVtrFromSwitchDefinedBaseClass(const tYZGUID& base,
                                                                                   tStatus2& status) const {
  return withContent(status, [&](const tContent& content) { return content.getSubclasses(base); });
}

tYZGUID tSwitchConfiguration::getClassIDFromTerminalBlockName(const tYZGUID& base, const tName& name,
                                                              tStatus2& status) const {
  return withContent(status, [&](const tContent& content) {
    const tRecord* const model = content.findSubclass(base, name);
    return model ? model->guid : tYZGUID{};
  });
}

tNames tSwitchConfiguration::getAllTopologies(const tYZGUID& device, tStatus2& status) const {
  return withObject(device, status, [&](const tContent& content, const tRecord& object) {
    tNames names;
    if (content.derivesFrom(object, kBrannetDeviceClass)) {
      names.push_back(content.read<tName>(&object, nQVTQXA100::kAttributeTopologyName, status));
    } else {
      for (tPath path{findCapability(kSwitchCapabilitiesClass).capability, 1}; content.hasPart(object, path);
           ++path.element) {
        names.push_back(content.read<tName>(&object, kPropertyTopologyDisplayName, status, path));
      }
    }
    return status.isFatal() ? tNames() : names;
  });
}

tYZGUID tKESKConfiguration::getChassisConfigurationGUIDFromModule(const tYZGUID& module, tStatus2& status) const {
  return withObject(module, status, [&](const tContent& content, const tRecord& object) {
    return requireGUID(content.find(object.parent), status);
  });
}

// A chassis is its own communicator.
tKESKChassisParameters tKESKConfiguration::getChassisParameters(const tYZGUID& chassis, tStatus2& status) const {
  return {withObject(chassis, status, [](const tContent&, const tRecord& object) { return object.guid; })};
}

tHOLConfiguration* tHOLConfiguration::initialize(const IvrxConfiguration* configuration, tStatus2& status) {
  return initialize2(configuration, status);
}

tHOLConfiguration* tHOLConfiguration::initialize2(const IvrxStorage* storage, tStatus2& status) {
  return withContent(status, [&](const tContent&) {
    auto* const configuration = new tHOLConfiguration(storage);
    if (storage) storage->addRef();
    return configuration;
  });
}

void tHOLConfiguration::finalize(tStatus2&) {
  if (storage) storage->release();
  delete this;
}

u32 tHOLConfiguration::getCapabilityByCLSID(const IvrxObjectEZPtr& object, const tYZGUID& capabilityClass,
                                            IvrxObjectEZPtr& capability, tStatus2& status) {
  if (!object) status.setCode(kStatusBadPointer);
  const tPath path = findCapability(capabilityClass);
  if (status.isFatal() || path == tPath{}) return false;

  tYZGUID owner;
  IvrxStorageEZPtr storage;
  status.setCode(object->getGUID(&owner));
  status.setCode(object->getStorage(storage.receive()));
  if (status.isFatal()) return false;

  const tYZGUID guid = nStore::getPartGUID(owner, path);
  const tVRXResult result = storage->findInstance(&guid, capability.receive());
  if (result != kVRXNotAnInstance) status.setCode(result);
  return result == kVRXOk;
}

IvrxObjectEZPtr tHOLConfiguration::getObject(const tYZGUID& guid, tStatus2& status) const {
  const IvrxConfigurationEZPtr local = nStore::openConfiguration({}, status);
  IvrxObjectEZPtr object;
  if (status.isFatal()) return object;
  const tVRXResult result = (storage ? storage : local.get())->findInstance(&guid, object.receive());
  status.setCode(result == kVRXNotAnInstance ? kStatusNoSuchStoreObject : result);
  return object;
}

u32 tHOLConfiguration::isVRXConfigurationChanged(u32& changeCounter, tStatus2& status) const {
  const u32 revision = nStore::getRevision(status);
  return status.isNotFatal() && std::exchange(changeCounter, revision) != revision;
}

}  // namespace nQVHOLM100

namespace nQVSTOVAI100 {

const nQVHOLM100::tHOLConfiguration* getHOLConfigInstance(const nQVSTOV100::tName& host, tStatus2& status) {
  if (!host.empty() && !nQVSTOV100::tURL(host, status).isLocal()) status.setCode(kStatusRemoteHost);
  return status.isFatal() ? nullptr : &nQVHOLM100::theLocalConfiguration;
}

void setSwitchDirtyBit(tStatus2& status) { nStore::announceChange(status); }

void closeStore() { nStore::close(); }

}  // namespace nQVSTOVAI100
