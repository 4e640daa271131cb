// What both the initializer and the client's resets send of a switch that the store describes.
#pragma once

#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/requests.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/switchDriver/tSwitchStateInitializer.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"

namespace nRELVO100 {

// With a new switch state for the topology.
inline void writeInitialState(const tVRXSwitch& stored, const tName& topology, iControlParameterBlock& request,
                              tStatus2& status) {
  guarded(status, [&] {
    tSwitchState state(kRegisterBasedRelayStateClass, status);
    const tSwitchStateInitializer filled(stored, topology, state, status);
    writeModuleState(stored.getModuleID(status), kRegisterBasedRelayStateClass, state, request, status);
  });
}

// Nothing for a switch without an analog bus.
template <typename tProxy>
void sendAutoConnectSetting(const tVRXSwitch& stored, tProxy& proxy, tStatus2& status) {
  if (!stored.supportsAnalogBusCapabilities(status)) return;
  const u32 enable = stored.getAnalogBusCapabilities(status).getAutoConnectAnalogBusWhenScanning(status);
  sendValue(proxy, kControlSetAutoConnect, enable, status);
}

}  // namespace nRELVO100
