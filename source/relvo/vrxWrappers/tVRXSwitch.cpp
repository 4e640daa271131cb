#include "relvo/vrxWrappers/tVRXSwitch.h"

#include <span>

#include "common/stringConversions.h"
#include "platform/objects/registration.h"
#include "platform/os/taskMemory.h"
#include "platform/store/tCapabilitiesAccessor.h"
#include "relvo/vrxWrappers/propertyAccess.h"
#include "relvo/vrxWrappers/storeFailures.h"
#include "relvo/vrxWrappers/vrxClient.h"

REGISTER_CLASS(nRELVO100::tVRXSwitch)

namespace nRELVO100 {
namespace {

using namespace nQVHOLM100;
using namespace nQVTQXA100;
using nQVSTOV100::tCapabilitiesAccessor;
using tClasses = std::span<const tYZGUID>;

constexpr tReportingUnit kUnit{R"(.\source\relvo\vrxWrappers\tVRXSwitch)"};
constexpr tFailure kInvalidSwitch{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNoConfiguration{kStatusNoStoreConfiguration, kUnit, __LINE__};
constexpr tFailure kNoLocalHardware{kStatusNoHardwareConfiguration, kUnit, __LINE__};
constexpr tFailure kNoHardwareOfStorage{kStatusNoHardwareConfiguration, kUnit, __LINE__};
constexpr tFailure kUnknownTerminalBlockName{kStatusUnknownTerminalBlock, kUnit, __LINE__};
constexpr tFailure kTerminalBlockNotBound{kStatusUnknownTerminalBlock, kUnit, __LINE__};
constexpr tFailure kNoTerminalBlockAtIndex{kStatusIndexOutOfRange, kUnit, __LINE__};
constexpr tFailure kTerminalBlockDoesNotFit{kStatusTerminalBlockDoesNotFit, kUnit, __LINE__};

constexpr tYZGUID kSwitchClasses[] = {kKESKSwitchClass, kPXISwitchClass, kBrannetDeviceClass};

void reportInvalidDeviceGUID(const tGUID& device, u32 line, tStatus2& status) {
  guarded(status, [&] { tFailure{kStatusInvalidDeviceName, kUnit, line}.record(describeDevice(device), status); });
}

bool derivesFromOneOf(const tVRXObject& wrapper, tClasses classes, tStatus2& status) {
  if (status.isFatal() || wrapper.isInvalid()) return false;
  i32 index = -1;
  const u32 count = static_cast<u32>(classes.size());
  recordStoreResult(wrapper.getObjectEZPtr()->findBaseClass(count, classes.data(), &index), status);
  return status.isNotFatal() && index >= 0;
}

bool isGUIDOfOneOf(const tGUID& guid, const IvrxStorage* storage, tClasses classes, tStatus2& status) {
  if (status.isFatal()) return false;
  tVRXObject probe;
  probe.initialize(guid, storage, status);
  if (status.getCode() == kStatusStoreObjectNotFound) status.clear();
  return derivesFromOneOf(probe, classes, status);
}

tName getStorageName(const IvrxStorage* storage, tStatus2& status) {
  return guarded(status, [&] {
    char16_t* name = nullptr;
    if (storage) recordStoreResult(storage->getName(&name), status);
    const nOS::tTaskText owned(name);
    return tName(name ? name : u"");
  });
}

void appendInstances(const IvrxConfiguration& configuration, const tYZGUID& base, std::vector<tVRXSwitch>& switches,
                     tStatus2& status) {
  guarded(status, [&] {
    tEZPtr<IvrxEnumerator> enumerator;
    recordStoreResult(configuration.enumerateInstances(&base, enumerator.receive()), status);
    tYZGUID guid;
    u32 fetched = 0;
    while (status.isNotFatal() && enumerator->next(1, &guid, &fetched) == kVRXOk) switches.emplace_back(guid, status);
  });
}

}  // namespace

tVRXSwitch::tVRXSwitch(const tGUID& device, tStatus2& status) { tVRXSwitch::initialize(device, status); }

void tVRXSwitch::initialize(const IvrxObjectEZPtr& source, tStatus2& status) {
  if (status.isFatal()) return;
  tVRXObject::initialize(source, status);
  tYZGUID guid;
  if (source) source->getGUID(&guid);
  finishBinding(guid, nullptr, isValid() ? getStorage(status).get() : nullptr, status);
}

void tVRXSwitch::initialize(const tGUID& guid, tStatus2& status) { tVRXSwitch::initialize(guid, nullptr, status); }

void tVRXSwitch::initialize(const tGUID& guid, const IvrxStorage* storage, tStatus2& status) {
  if (status.isFatal()) return;
  tVRXObject::initialize(guid, storage, status);
  finishBinding(guid, storage, storage, status);
}

void tVRXSwitch::finishBinding(const tGUID& guid, const IvrxStorage* storage, const IvrxStorage* namedStorage,
                               tStatus2& status) {
  if (status.getCode() == kStatusStoreObjectNotFound || (!isValidSwitch(status) && status.isNotFatal())) {
    status.clear();
    reportInvalidDeviceGUID(guid, __LINE__, status);
  }
  const u32 isBrannet = isBrannetSwitchGUID(guid, storage, status);
  switchCapabilities.setSwitchContext(isBrannet, getStorageName(namedStorage, status), guid, status);
  if (status.isFatal()) tVRXObject::initialize(IvrxObjectEZPtr(), status);
}

void tVRXSwitch::forgetCaches() {
  terminalBlocks.clear();
  unreadTerminalBlocks.clear();
  hardwareConfiguration.reset();
  switchCapabilities = {};
  scanningCapabilities = {};
  analogBusCapabilities = {};
  digitalFilteringCapabilities = {};
  dioCapabilities = {};
}

std::vector<tVRXSwitch> tVRXSwitch::getInstalledSwitches(tStatus2& status) {
  std::vector<tVRXSwitch> switches;
  const IvrxConfigurationEZPtr configuration = getVRXConfiguration(nullptr, 0, status);
  if (!configuration) {
    kNoConfiguration.record(status);
    return switches;
  }
  for (const tYZGUID& base : kSwitchClasses) appendInstances(*configuration, base, switches, status);
  return switches;
}

std::vector<tVRXSwitch> tVRXSwitch::getSupportedSwitches(tStatus2& status) { return getSwitchModels(false, status); }

std::vector<tVRXSwitch> tVRXSwitch::getSupportedSwitchesEx(tStatus2& status) { return getSwitchModels(true, status); }

std::vector<tVRXSwitch> tVRXSwitch::getSwitchModels(bool withPXIExpress, tStatus2& status) {
  return guarded(status, [&] {
    std::vector<tVRXSwitch> models;
    const tHOLConfigurationPtr hardware(tHOLConfiguration::initialize(nullptr, status));
    if (!hardware) {
      replaceFailure(kNoLocalHardware, status);
      return models;
    }
    for (const tYZGUID& base : kSwitchClasses) {
      for (const tYZGUID& id :
           hardware->getSwitchConfiguration().getClassIDVtrFromSwitchDefinedBaseClass(base, status)) {
        const tVRXSwitch model(id, status);
        if (model.getProductNumber(status) == 0) continue;
        if (withPXIExpress || !model.getDisplayName(status).str().starts_with(u"PXIe-")) models.push_back(model);
      }
    }
    return models;
  });
}

u32 tVRXSwitch::isValidSwitchGUID(const tGUID& guid, tStatus2& status) {
  return isGUIDOfOneOf(guid, nullptr, kSwitchClasses, status);
}

u32 tVRXSwitch::isPXISwitchGUID(const tGUID& guid, tStatus2& status) {
  return isGUIDOfOneOf(guid, nullptr, {&kPXISwitchClass, 1}, status);
}

u32 tVRXSwitch::isKESKSwitchGUID(const tGUID& guid, tStatus2& status) {
  return isGUIDOfOneOf(guid, nullptr, {&kKESKSwitchClass, 1}, status);
}

u32 tVRXSwitch::isBrannetSwitchGUID(const tGUID& guid, const IvrxStorage* storage, tStatus2& status) {
  return isGUIDOfOneOf(guid, storage, {&kBrannetDeviceClass, 1}, status);
}

u32 tVRXSwitch::isValidSwitch(tStatus2& status) const { return derivesFromOneOf(*this, kSwitchClasses, status); }

PROPERTY_GETTER(tVRXSwitch::getProductNumber, U32, kPropertyProductNumber)
PROPERTY_GETTER(tVRXSwitch::isPhantomDevice, U32, kPropertyIsPhantom)
PROPERTY_GETTER(tVRXSwitch::getDisplayName, String, kPropertyDisplayName)
PROPERTY_GETTER(tVRXSwitch::getDeviceIdentifier, String, kPropertyDeviceIdentifier)

u32 tVRXSwitch::getModuleID(tStatus2& status) const {
  const bool isModule = derivesFromOneOf(*this, {&kKESKSwitchClass, 1}, status);
  return isModule ? getU32Property(kPropertyModuleID, status) : getProductNumber(status);
}

std::string tVRXSwitch::getClassName(tAttributeID id, tStatus2& status) const {
  return narrowed(tCapabilitiesAccessor::getClassStringAttribute({}, getClassGUID(status), id, status), status);
}

std::string tVRXSwitch::getIDriverClassName(tStatus2& status) const {
  return getClassName(kAttributeDriverClassName, status);
}

std::string tVRXSwitch::getIDriverInitializerClassName(tStatus2& status) const {
  return getClassName(kAttributeInitializerClassName, status);
}

std::string tVRXSwitch::getIDriverClientClassName(tStatus2& status) const {
  return getClassName(kAttributeClientClassName, status);
}

tNames tVRXSwitch::getConfigurationPanelVIPaths(tStatus2& status) const {
  return tCapabilitiesAccessor::getClassStringVtrAttribute({}, getClassGUID(status), kAttributeConfigurationPanelPaths,
                                                           status);
}

template <typename tCapability>
tCapability& tVRXSwitch::getCapabilityAt(tCapability& entry, const tYZGUID& capabilityClass, tStatus2& status) const {
  if (status.isFatal() || entry.isValid()) return entry;
  if (isInvalid()) kInvalidSwitch.record(status);
  IvrxObjectEZPtr capability;
  if (tHOLConfiguration::getCapabilityByCLSID(getObjectEZPtr(), capabilityClass, capability, status)) {
    entry.initialize(capability, status);
  }
  return entry;
}

// Defines getKINDCapabilities and supportsKINDCapabilities.
#define CAPABILITY(kind, entry)                                                           \
  tVRX##kind##Capabilities& tVRXSwitch::get##kind##Capabilities(tStatus2& status) const { \
    return getCapabilityAt(entry, k##kind##CapabilitiesClass, status);                    \
  }                                                                                       \
  u32 tVRXSwitch::supports##kind##Capabilities(tStatus2& status) const {                  \
    return get##kind##Capabilities(status).isValid();                                     \
  }

CAPABILITY(Switch, switchCapabilities)
CAPABILITY(Scanning, scanningCapabilities)
CAPABILITY(AnalogBus, analogBusCapabilities)
CAPABILITY(DigitalFiltering, digitalFilteringCapabilities)
CAPABILITY(DIO, dioCapabilities)

iVRXSwitchCapabilities& tVRXSwitch::getSwitchCapabilitiesInterface(tStatus2& status) const {
  return getSwitchCapabilities(status);
}

iVRXAnalogBusCapabilities& tVRXSwitch::getAnalogBusCapabilitiesInterface(tStatus2& status) const {
  return getAnalogBusCapabilities(status);
}

const tHOLConfiguration* tVRXSwitch::getHardwareConfiguration(tStatus2& status) const {
  if (isInvalid()) kInvalidSwitch.record(status);
  return guarded(status, [&] {
    if (!hardwareConfiguration) {
      hardwareConfiguration = tHOLConfigurationPtr(tHOLConfiguration::initialize2(getStorage(status).get(), status));
    }
    if (!hardwareConfiguration) replaceFailure(kNoHardwareOfStorage, status);
    return hardwareConfiguration.get();
  });
}

void tVRXSwitch::readTerminalBlock(const tName& name, tStatus2& status) const {
  const IvrxStorageEZPtr storage = getStorage(status);
  const tHOLConfiguration* const hardware = getHardwareConfiguration(status);
  const tGUID model =
      hardware ? hardware->getSwitchConfiguration().getClassIDFromTerminalBlockName(kTerminalBlockClass, name, status)
               : tYZGUID{};
  if (model.isNull()) return replaceFailure(kUnknownTerminalBlockName, status);

  tVRXTerminalBlock block;
  block.initialize(model, storage.get(), status);
  if (status.isFatal()) return replaceFailure(kTerminalBlockNotBound, status);
  if (block.getProductNumber(status) != 0) terminalBlocks.push_back(block);
}

std::vector<tVRXTerminalBlock*> tVRXSwitch::getTerminalBlockArray(tStatus2& status) const {
  return guarded(status, [&] {
    if (terminalBlocks.empty()) {
      unreadTerminalBlocks = tCapabilitiesAccessor::getClassStringVtrAttribute({}, getClassGUID(status),
                                                                               kAttributeTerminalBlockNames, status);
    }
    while (!unreadTerminalBlocks.empty()) {
      readTerminalBlock(unreadTerminalBlocks.front(), status);
      if (status.isFatal()) break;
      unreadTerminalBlocks.erase(unreadTerminalBlocks.begin());
    }
    return addressesOf(terminalBlocks);
  });
}

u32 tVRXSwitch::getNumberOfTerminalBlocks(tStatus2& status) const {
  return checkedNarrowToU32(getTerminalBlockArray(status).size(), status);
}

tVRXTerminalBlock& tVRXSwitch::getTerminalBlockElementAt(u32 index, tStatus2& status) const {
  const std::vector<tVRXTerminalBlock*> blocks = getTerminalBlockArray(status);
  if (index < blocks.size()) return *blocks[index];
  kNoTerminalBlockAtIndex.record(status);
  return emptyTerminalBlock;
}

iVRXTerminalBlock& tVRXSwitch::getTerminalBlockInterfaceAt(u32 index, tStatus2& status) const {
  return getTerminalBlockElementAt(index, status);
}

tNames tVRXSwitch::getValidTopologiesForTerminalBlock(const tGUID& terminalBlock, tStatus2& status) const {
  return guarded(status, [&]() -> tNames {
    const std::vector<tVRXTopology*> topologies = getSwitchCapabilities(status).getTopologyArray(status);
    const std::vector<tVRXTerminalBlock*> models = getTerminalBlockArray(status);
    tVRXTerminalBlock given;
    given.initialize(terminalBlock, getStorage(status).get(), status);
    const u32 productNumber = given.getProductNumber(status);

    const tVRXTerminalBlock* lastMatch = nullptr;
    for (const tVRXTerminalBlock* const model : models) {
      if (model->getProductNumber(status) == productNumber) lastMatch = model;
    }
    if (status.isFatal() || !lastMatch) {
      replaceFailure(kTerminalBlockDoesNotFit, status);
      return {};
    }

    tNames names;
    for (const i32 id : lastMatch->getSupportedTopologyArray(status)) {
      for (const tVRXTopology* const topology : topologies) {
        if (topology->getVRXTopologyID(status) == id) names.push_back(topology->getDisplayName(status));
      }
    }
    return status.isFatal() ? tNames() : names;
  });
}

tVRXTerminalBlock tVRXSwitch::getConnectedTerminalBlock(tStatus2& status) const {
  tVRXTerminalBlock block;
  if (const tHOLConfiguration* const hardware = getHardwareConfiguration(status)) {
    const std::vector<tYZGUID> accessories =
        hardware->getDeviceConfiguration().getConnectedAccessoriesForDevice(getGUID(status), status);
    if (!accessories.empty()) block.initialize(accessories.front(), getStorage(status).get(), status);
  }
  return block;
}

u32 tVRXSwitch::connectedTerminalBlockExists(tStatus2& status) const {
  return getConnectedTerminalBlock(status).isValid();
}

}  // namespace nRELVO100
