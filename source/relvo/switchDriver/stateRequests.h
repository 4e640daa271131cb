// The two requests that give the driver side a switch state.
#pragma once

#include <string_view>

#include "common/names.h"
#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/switchDriver/controlCodes.h"

namespace nRELVO100 {

class tSwitchState;

inline constexpr char kRegisterBasedRelayStateClass[] = "nRELVO100::tRegisterBasedRelayState";
inline constexpr char kBrannetRelayStateClass[] = "nRELVO100::tBrannetRelayState";

// The start of kControlInitialize.
void writeSettings(const tSettingWords& words, std::string_view encoderClass,
                   nQVBROD100::iControlParameterBlock& request, tStatus2& status);

// The rest of it, and the whole of kControlResetWithState.
void writeModuleState(u32 moduleID, std::string_view relayStateClass, const tSwitchState& state,
                      nQVBROD100::iControlParameterBlock& request, tStatus2& status);

}  // namespace nRELVO100
