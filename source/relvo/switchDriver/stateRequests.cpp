/*
 * Writes the fields of the requests that carry a switch state. kControlInitialize takes the
 * settings first and then the module state in the same block; kControlResetWithState takes the
 * module state alone.
 */
#include "relvo/switchDriver/stateRequests.h"

#include "relvo/connectionState/tSwitchState.h"

namespace nRELVO100 {

void writeSettings(const tSettingWords& words, std::string_view encoderClass,
                   nQVBROD100::iControlParameterBlock& request, tStatus2& status) {
  // The order is that of tSettingWords and part of the protocol, so a new word must be added in
  // both places.
  for (const u32 word : {words.productNumber, words.isPhantomDevice, words.hasSlowCommunication, words.numberOfDIOPorts,
                         words.hasFrontTriggerLines, words.performHardFPGAReset, words.firstDriverWord,
                         words.hasOverTemperatureSensor, words.secondDriverWord}) {
    request.writeU32(word, status);
  }
  request.writeString(encoderClass, status);
}

void writeModuleState(u32 moduleID, std::string_view relayStateClass, const tSwitchState& state,
                      nQVBROD100::iControlParameterBlock& request, tStatus2& status) {
  request.writeU32(moduleID, status);
  request.writeString(relayStateClass, status);
  if (status.isNotFatal()) state.serialize(request, status);
}

}  // namespace nRELVO100
