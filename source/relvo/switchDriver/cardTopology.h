// The one topology of a Brannet device.
#pragma once

#include "relvo/caps/tBrannetCapabilitiesManager.h"
#include "relvo/topology/tTopology.h"

namespace nRELVO100 {

// Brannet devices have no module id of their own.
inline constexpr u32 kBrannetModuleID = 0;

inline void readCardTopology(const tBrannetCardConfiguration& names, tSwitchState& state, tStatus2& status) {
  tTopology(status).readFilesAndSetSwitchState(names.modelName, names.configurationName, names.topologyFileName,
                                               names.displayName, state, status);
}

}  // namespace nRELVO100
