#include "relvo/vrxWrappers/tVRXTopology.h"

#include "common/status.h"
#include "platform/store/storageSessions.h"
#include "platform/store/tCapabilitiesAccessor.h"
#include "relvo/caps/tBrannetCapabilitiesManager.h"
#include "relvo/vrxWrappers/propertyAccess.h"

namespace nRELVO100 {
namespace {

using namespace nQVSTOV100;
using namespace nQVTQXA100;

constexpr tFailure kNoContext{kStatusCannotHandle, {R"(.\source\relvo\vrxWrappers\tVRXTopology)"}, __LINE__};

tName getConfigurationName(u32 modelID, u32 cardCount, tName tBrannetCardConfiguration::*name, tStatus2& status) {
  const tBrannetCardConfiguration* const configuration = findCardConfiguration(modelID, cardCount, status);
  return configuration ? configuration->*name : tName();
}

}  // namespace

void tVRXTopology::setBrannetContext(u32 isBrannet, const tGUID& device, const tName& storageName, tStatus2& status) {
  guarded(status, [&] {
    deviceGUID = device.getPlain();
    storageURL = tURL(storageName, status);
    brannetMode = isBrannet != 0;
    if (brannetMode) readBrannetContext(status);
    if (status.isNotFatal()) initialised = true;
  });
}

void tVRXTopology::readBrannetContext(tStatus2& status) {
  const tScopedStorageSession session(storageURL, status);
  const tStorageSessionReaderWithLock reader(session.get(), status);
  const tName deviceName = reader.getName(deviceGUID, status);
  const tYZGUID model = reader.getClassIDForObject(deviceGUID, status);
  modelID = tCapabilitiesAccessor::getClassU32Attribute(storageURL, model, kAttributeDeviceProductID, status);

  std::vector<tYZGUID> cards;
  reader.appendObjectsForStorageClass(kStorageClassCard, cards, status);
  cardCount = 0;
  for (const tYZGUID& card : cards) {
    if (reader.getAttributeString(card, kAttributeParentName, status) == deviceName) ++cardCount;
  }
}

template <typename tBrannetName>
tName tVRXTopology::getName(u32 id, tBrannetName brannetName, tStatus2& status) const {
  if (!initialised) kNoContext.record(status);
  return guarded(status, [&] { return brannetMode ? brannetName() : getStringProperty(id, status); });
}

tName tVRXTopology::getDisplayName(tStatus2& status) const {
  const auto ofCards = [&] {
    return getConfigurationName(modelID, cardCount, &tBrannetCardConfiguration::displayName, status);
  };
  return getName(kPropertyTopologyDisplayName, ofCards, status);
}

tName tVRXTopology::getFileName(tStatus2& status) const {
  const auto ofCards = [&] {
    return getConfigurationName(modelID, cardCount, &tBrannetCardConfiguration::topologyFileName, status);
  };
  return getName(kPropertyTopologyFileName, ofCards, status);
}

tName tVRXTopology::getFullTopologyName(tStatus2& status) const {
  const auto ofDevice = [&] {
    const tScopedStorageSession session(storageURL, status);
    const tStorageSessionReaderWithLock reader(session.get(), status);
    return reader.getAttributeString(deviceGUID, kAttributeTopologyName, status);
  };
  return getName(kPropertyTopologyFullName, ofDevice, status);
}

PROPERTY_GETTER(tVRXTopology::getVRXDeviceID, I32, kPropertyTopologyDeviceID)
PROPERTY_GETTER(tVRXTopology::getVRXTopologyID, I32, kPropertyTopologyID)
PROPERTY_GETTER(tVRXTopology::isScanningSupported, U32, kPropertySupportsScanning)
PROPERTY_GETTER(tVRXTopology::getSourceChannels, StringArray, kPropertySourceChannels)
PROPERTY_GETTER(tVRXTopology::getReservedForRoutingChannels, StringArray, kPropertyReservedForRoutingChannels)
PROPERTY_GETTER(tVRXTopology::getLoadChannels, StringArray, kPropertyLoadChannels)
PROPERTY_GETTER(tVRXTopology::getAccessoryAdditionalReservedForRoutingChannels, StringArray,
                kPropertyAccessoryReservedChannels)
PROPERTY_GETTER(tVRXTopology::getAccessoryDestinationChannel, String, kPropertyAccessoryDestinationChannel)
PROPERTY_GETTER(tVRXTopology::getNumberOfWiresPerChannel, U32, kPropertyWiresPerChannel)
PROPERTY_GETTER(tVRXTopology::getNumberOfRows, U32, kPropertyRows)
PROPERTY_GETTER(tVRXTopology::getNumberOfColumns, U32, kPropertyColumns)
PROPERTY_GETTER(tVRXTopology::getNumberOfBanks, U32, kPropertyBanks)

PROPERTY_SETTER(tVRXTopology::setSourceChannels, const tNames&, StringArray, kPropertySourceChannels)
PROPERTY_SETTER(tVRXTopology::setReservedForRoutingChannels, const tNames&, StringArray,
                kPropertyReservedForRoutingChannels)
PROPERTY_SETTER(tVRXTopology::setLoadChannels, const tNames&, StringArray, kPropertyLoadChannels)
PROPERTY_SETTER(tVRXTopology::setAccessoryAdditionalReservedForRoutingChannels, const tNames&, StringArray,
                kPropertyAccessoryReservedChannels)

}  // namespace nRELVO100
