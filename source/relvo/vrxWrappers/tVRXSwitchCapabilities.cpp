#include "relvo/vrxWrappers/tVRXSwitchCapabilities.h"

#include <algorithm>

#include "common/naturalOrder.h"
#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/vrxWrappers/propertyAccess.h"

REGISTER_CLASS(nRELVO100::tVRXSwitchCapabilities)

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\vrxWrappers\tVRXSwitchCapabilities)"};
constexpr tFailure kNoInstance{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNoTopologyAtIndex{kStatusTopologyIndexOutOfRange, kUnit, __LINE__};
constexpr tFailure kDefaultIsNoTopology{kStatusTopologyIndexOutOfRange, kUnit, __LINE__};

}  // namespace

PROPERTY_GETTER(tVRXSwitchCapabilities::getTopologySwitchDevice, String, kPropertyTopologySwitchDevice)
PROPERTY_GETTER(tVRXSwitchCapabilities::getSettlingTimeInSeconds, F64, kPropertySettlingTime)
PROPERTY_GETTER(tVRXSwitchCapabilities::getBandWidth, F64, kPropertyBandwidth)
PROPERTY_GETTER(tVRXSwitchCapabilities::getImpedance, F64, kPropertyImpedance)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxACCarryPower, F64, kPropertyMaxACCarryPower)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxDCCarryPower, F64, kPropertyMaxDCCarryPower)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxACSwitchingPower, F64, kPropertyMaxACSwitchingPower)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxDCSwitchingCurrent, F64, kPropertyMaxDCSwitchingCurrent)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxACSwitchingCurrent, F64, kPropertyMaxACSwitchingCurrent)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxDCCarryCurrent, F64, kPropertyMaxDCCarryCurrent)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxACCarryCurrent, F64, kPropertyMaxACCarryCurrent)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxDCSwitchingPower, F64, kPropertyMaxDCSwitchingPower)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxDCVoltage, F64, kPropertyMaxDCVoltage)
PROPERTY_GETTER(tVRXSwitchCapabilities::getMaxACVoltage, F64, kPropertyMaxACVoltage)
PROPERTY_GETTER(tVRXSwitchCapabilities::getiCommandClassName, NarrowString, kPropertyCommandClassName)
PROPERTY_GETTER(tVRXSwitchCapabilities::getiCommandTimingClassName, NarrowString, kPropertyCommandTimingClassName)
PROPERTY_GETTER(tVRXSwitchCapabilities::getDefaultTopologyIndex, U32, kPropertyDefaultTopologyIndex)
PROPERTY_GETTER(tVRXSwitchCapabilities::hasFrontTriggerLines, U32, kPropertyHasFrontTriggerLines)
PROPERTY_GETTER(tVRXSwitchCapabilities::getPerformHardFPGAResetOnCreateRegisters, U32, kPropertyHardFPGAReset)
PROPERTY_GETTER(tVRXSwitchCapabilities::hasOverTempSensor, U32, kPropertyHasOverTempSensor)
PROPERTY_GETTER(tVRXSwitchCapabilities::getOpenSettlingTimeInSeconds, F64, kPropertyOpenSettlingTime)
PROPERTY_GETTER(tVRXSwitchCapabilities::getSettlingTimeRangeValidationType, I32, kPropertySettlingTimeValidationType)
PROPERTY_GETTER(tVRXSwitchCapabilities::getSettlingTimeMinimumInSeconds, F64, kPropertySettlingTimeMinimum)
PROPERTY_GETTER(tVRXSwitchCapabilities::getSettlingTimeMaximumInSeconds, F64, kPropertySettlingTimeMaximum)
PROPERTY_GETTER(tVRXSwitchCapabilities::getSettlingTimeIntervalInSeconds, F64, kPropertySettlingTimeInterval)
PROPERTY_GETTER(tVRXSwitchCapabilities::getSettlingTimeRangeArray, F64Array, kPropertySettlingTimeValues)

tVRXSwitchCapabilities tVRXSwitchCapabilities::getInstance(const tGUID&, tStatus2& status) {
  kNoInstance.record(status);
  return {};
}

void tVRXSwitchCapabilities::setSwitchContext(u32 isBrannet, const tName& storage, const tGUID& device,
                                              tStatus2& status) {
  guarded(status, [&] {
    storageName = storage;
    deviceGUID = device.getPlain();
    brannetMode = isBrannet != 0;
  });
}

void tVRXSwitchCapabilities::getRelayNames(tNames& names, tStatus2& status) const {
  if (status.isFatal()) return;
  names = getStringArrayProperty(kPropertyRelayNames, status);
  guarded(status, [&] { std::sort(names.begin(), names.end(), naturalLess); });
}

// Topologies whose context could not be read are kept, and refuse to give their names. A lack of memory says nothing
// about them, so then the next call tries again.
void tVRXSwitchCapabilities::readTopologies(tStatus2& status) const {
  topologies = wrapEach<tVRXTopology>(getObjectArrayProperty(kPropertyTopologies, status), status);
  for (tVRXTopology& topology : topologies) topology.setBrannetContext(brannetMode, deviceGUID, storageName, status);
  if (status.getCode() == kStatusOutOfMemory) topologies.clear();
}

std::vector<tVRXTopology*> tVRXSwitchCapabilities::getTopologyArray(tStatus2& status) const {
  return guarded(status, [&] {
    if (topologies.empty()) readTopologies(status);
    return addressesOf(topologies);
  });
}

u32 tVRXSwitchCapabilities::getNumberOfTopologies(tStatus2& status) const {
  return checkedNarrowToU32(getTopologyArray(status).size(), status);
}

i32 tVRXSwitchCapabilities::getTopologyIndex(const tName& displayName, tStatus2& status) const {
  const std::vector<tVRXTopology*> all = getTopologyArray(status);
  const auto found = std::find_if(all.begin(), all.end(), [&](const tVRXTopology* topology) {
    return topology->getDisplayName(status) == displayName;
  });
  return found == all.end() || status.isFatal() ? -1 : static_cast<i32>(found - all.begin());
}

tVRXTopology& tVRXSwitchCapabilities::getTopologyElementAt(u32 index, tStatus2& status) const {
  const std::vector<tVRXTopology*> all = getTopologyArray(status);
  if (index < all.size()) return *all[index];
  kNoTopologyAtIndex.record(status);
  return emptyTopology;
}

tVRXTopology& tVRXSwitchCapabilities::getTopology(const tName& displayName, tStatus2& status) const {
  const i32 index = getTopologyIndex(displayName, status);
  if (index >= 0) return getTopologyElementAt(static_cast<u32>(index), status);
  reportUnknownTopologyName(displayName, kUnit.component, kUnit.file, __LINE__, status);
  return emptyTopology;
}

nQVHOLM100::iVRXTopology& tVRXSwitchCapabilities::getTopologyInterface(const tName& displayName,
                                                                       tStatus2& status) const {
  return getTopology(displayName, status);
}

nQVHOLM100::iVRXTopology& tVRXSwitchCapabilities::getTopologyInterfaceAt(u32 index, tStatus2& status) const {
  return getTopologyElementAt(index, status);
}

tName tVRXSwitchCapabilities::getTopologyFileName(tStatus2& status) const {
  return getTopologyElementAt(getDefaultTopologyIndex(status), status).getFileName(status);
}

tName tVRXSwitchCapabilities::getTopologyDisplayName(tStatus2& status) const {
  return getTopologyElementAt(getDefaultTopologyIndex(status), status).getDisplayName(status);
}

void tVRXSwitchCapabilities::setDefaultTopologyIndex(u32 index, tStatus2& status) {
  if (index >= getTopologyArray(status).size()) kDefaultIsNoTopology.record(status);
  setU32Property(kPropertyDefaultTopologyIndex, index, status);
}

void tVRXSwitchCapabilities::setDefaultTopology(const tName& displayName, tStatus2& status) {
  setDefaultTopologyIndex(static_cast<u32>(getTopologyIndex(displayName, status)), status);
}

}  // namespace nRELVO100
