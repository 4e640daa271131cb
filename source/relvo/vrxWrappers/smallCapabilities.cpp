#include "relvo/vrxWrappers/smallCapabilities.h"

#include "common/status.h"
#include "relvo/vrxWrappers/propertyAccess.h"

namespace nRELVO100 {

PROPERTY_GETTER(tVRXAnalogBusCapabilities::getAutoConnectAnalogBusWhenScanning, U32, kPropertyAutoConnectAnalogBus)
PROPERTY_SETTER(tVRXAnalogBusCapabilities::setAutoConnectAnalogBusWhenScanning, u32, Flag,
                kPropertyAutoConnectAnalogBus)

PROPERTY_GETTER(tVRXScanningCapabilities::getAdvanceCompletePulseWidthMinimumInSeconds, F64,
                kPropertyAdvancePulseMinimum)
PROPERTY_GETTER(tVRXScanningCapabilities::getAdvanceCompletePulseWidthMaximumInSeconds, F64,
                kPropertyAdvancePulseMaximum)
PROPERTY_GETTER(tVRXScanningCapabilities::getAdvanceCompletePulseWidthIntervalInSeconds, F64,
                kPropertyAdvancePulseInterval)
PROPERTY_GETTER(tVRXScanningCapabilities::getAdvanceCompleteDelayWidthMinimumInSeconds, F64,
                kPropertyAdvanceDelayMinimum)
PROPERTY_GETTER(tVRXScanningCapabilities::getAdvanceCompleteDelayWidthMaximumInSeconds, F64,
                kPropertyAdvanceDelayMaximum)
PROPERTY_GETTER(tVRXScanningCapabilities::getAdvanceCompleteDelayWidthIntervalInSeconds, F64,
                kPropertyAdvanceDelayInterval)
PROPERTY_GETTER(tVRXScanningCapabilities::getHWDelayTimerMinimumInSeconds, F64, kPropertyDelayTimerMinimum)
PROPERTY_GETTER(tVRXScanningCapabilities::getHWDelayTimerMaximumInSeconds, F64, kPropertyDelayTimerMaximum)
PROPERTY_GETTER(tVRXScanningCapabilities::getHWDelayTimerIntervalInSeconds, F64, kPropertyDelayTimerInterval)
PROPERTY_GETTER(tVRXScanningCapabilities::getHWDelayTimerRangeArray, F64Array, kPropertyDelayTimerValues)
PROPERTY_GETTER(tVRXScanningCapabilities::getMaxBusReleaseTime, F64, kPropertyMaxBusReleaseTime)
PROPERTY_GETTER(tVRXScanningCapabilities::getUsesScanCon, U32, kPropertyUsesScanCon)
PROPERTY_GETTER(tVRXScanningCapabilities::getSingleWFSTime, U32, kPropertySingleWFSTime)

PROPERTY_GETTER(tVRXDigitalFilteringCapabilities::getSupportsDigitalFiltering, U32, kPropertySupportsDigitalFiltering)
PROPERTY_SETTER(tVRXDigitalFilteringCapabilities::setSupportsDigitalFiltering, u32, Flag,
                kPropertySupportsDigitalFiltering)

PROPERTY_GETTER(tVRXDigitalSubdeviceCapabilities::getDigitalSubdeviceNumber, U32, kPropertyDigitalSubdeviceNumber)
PROPERTY_GETTER(tVRXDigitalSubdeviceCapabilities::getDigitalPortWidth, U32, kPropertyDigitalPortWidth)

std::vector<tVRXDigitalSubdeviceCapabilities*> tVRXDIOCapabilities::getDigitalSubdeviceCapabilitiesArray(
    tStatus2& status) const {
  return guarded(status, [&] {
    if (subdevices.empty()) {
      subdevices = wrapEach<tVRXDigitalSubdeviceCapabilities>(
          getObjectArrayProperty(kPropertyDigitalSubdevices, status), status);
    }
    return addressesOf(subdevices);
  });
}

u32 tVRXDIOCapabilities::getNumberOfPorts(tStatus2& status) const {
  return checkedNarrowToU32(getDigitalSubdeviceCapabilitiesArray(status).size(), status);
}

}  // namespace nRELVO100
