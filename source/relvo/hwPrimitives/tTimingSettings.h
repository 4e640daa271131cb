#pragma once

#include "platform/primitives/tPrimitiveSettings.h"
#include "relvo/hwPrimitives/tTimingInfo.h"

namespace nRELVO100 {

// Carries the timing figures of a device to the driver side. Getters answer whatever the status holds.
class RELVOU_API tTimingSettings : public virtual nQVBROD100::tPrimitiveSettings {
  OBJECT_CLASS(tTimingSettings, tPrimitiveSettings)

 public:
  const tTimingInfo& getTimingInfoRef(tStatus2&) const { return timingInfo; }
  tTimingInfo& getTimingInfoRef(tStatus2&) { return timingInfo; }

  const tGUID& getDeviceGUID(tStatus2&) const { return deviceGUID; }
  void setDeviceGUID(const tGUID& device, tStatus2& status);

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

 private:
  tTimingInfo timingInfo;
  tGUID deviceGUID;
};

}  // namespace nRELVO100
