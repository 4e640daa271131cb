#pragma once

#include "relvo/switchDriver/requests.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"

namespace nRELVO100 {

// Follows every new switch state that the driver is given. Sends nothing for a switch without an analog bus.
template <typename tProxy>
void sendAutoConnectSetting(const tVRXSwitch& stored, tProxy& proxy, tStatus2& status) {
  if (!stored.supportsAnalogBusCapabilities(status)) return;
  const u32 enable = stored.getAnalogBusCapabilities(status).getAutoConnectAnalogBusWhenScanning(status);
  sendValue(proxy, kControlSetAutoConnect, enable, status);
}

}  // namespace nRELVO100
