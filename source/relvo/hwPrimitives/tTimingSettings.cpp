#include "relvo/hwPrimitives/tTimingSettings.h"

#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::tTimingSettings)

namespace nRELVO100 {

void tTimingSettings::setDeviceGUID(const tGUID& device, tStatus2& status) {
  if (status.isNotFatal()) deviceGUID = device;
}

iCloneable* tTimingSettings::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tTimingSettings::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  tPrimitiveSettings::writeExternal(writer, status);
  timingInfo.writeExternal(writer, status);
  deviceGUID.writeExternal(writer, status);
}

void tTimingSettings::readExternal(iObjectReader& reader, tStatus2& status) {
  tPrimitiveSettings::readExternal(reader, status);
  timingInfo.readExternal(reader, status);
  deviceGUID.readExternal(reader, status);
}

}  // namespace nRELVO100
