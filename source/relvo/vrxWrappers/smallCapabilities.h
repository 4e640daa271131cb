// The capabilities that a switch may have beside its switch capabilities.
#pragma once

#include "relvo/vrxWrappers/tVRXObject.h"

namespace nRELVO100 {

class RELVOU_API tVRXAnalogBusCapabilities : public tVRXObject, public virtual nQVHOLM100::iVRXAnalogBusCapabilities {
 public:
  using tVRXObject::tVRXObject;

  u32 getAutoConnectAnalogBusWhenScanning(tStatus2& status) const override;
  void setAutoConnectAnalogBusWhenScanning(u32 value, tStatus2& status) override;  // 0 or 1
};

class RELVOU_API tVRXScanningCapabilities : public tVRXObject {
 public:
  using tVRXObject::tVRXObject;

  f64 getAdvanceCompletePulseWidthMinimumInSeconds(tStatus2& status) const;
  f64 getAdvanceCompletePulseWidthMaximumInSeconds(tStatus2& status) const;
  f64 getAdvanceCompletePulseWidthIntervalInSeconds(tStatus2& status) const;
  f64 getAdvanceCompleteDelayWidthMinimumInSeconds(tStatus2& status) const;
  f64 getAdvanceCompleteDelayWidthMaximumInSeconds(tStatus2& status) const;
  f64 getAdvanceCompleteDelayWidthIntervalInSeconds(tStatus2& status) const;
  f64 getHWDelayTimerMinimumInSeconds(tStatus2& status) const;
  f64 getHWDelayTimerMaximumInSeconds(tStatus2& status) const;
  f64 getHWDelayTimerIntervalInSeconds(tStatus2& status) const;
  std::vector<f64> getHWDelayTimerRangeArray(tStatus2& status) const;
  f64 getMaxBusReleaseTime(tStatus2& status) const;
  u32 getUsesScanCon(tStatus2& status) const;
  u32 getSingleWFSTime(tStatus2& status) const;
};

class RELVOU_API tVRXDigitalFilteringCapabilities : public tVRXObject {
 public:
  using tVRXObject::tVRXObject;

  u32 getSupportsDigitalFiltering(tStatus2& status) const;
  void setSupportsDigitalFiltering(u32 value, tStatus2& status);  // 0 or 1
};

class RELVOU_API tVRXDigitalSubdeviceCapabilities : public tVRXObject {
 public:
  using tVRXObject::tVRXObject;

  u32 getDigitalSubdeviceNumber(tStatus2& status) const;
  u32 getDigitalPortWidth(tStatus2& status) const;
};

class RELVOU_API tVRXDIOCapabilities : public tVRXObject {
 public:
  using tVRXObject::tVRXObject;

  // The subdevices are read at the first use, and again at each use while none were read, as after a failed read; they
  // belong to this wrapper.
  std::vector<tVRXDigitalSubdeviceCapabilities*> getDigitalSubdeviceCapabilitiesArray(tStatus2& status) const;
  u32 getNumberOfPorts(tStatus2& status) const;

 private:
  void forgetCaches() override { subdevices.clear(); }

  mutable std::vector<tVRXDigitalSubdeviceCapabilities> subdevices;
};

}  // namespace nRELVO100
