// Switch states from the generated topology files. For programs that link relvou_objects and need brannet_topologies.
#pragma once

#include <memory>

#include "relvo/caps/tBrannetCapabilitiesManager.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/topology/tTopology.h"
#include "support/tTemporaryDirectory.h"

namespace nRELVO100 {

inline constexpr u32 k7323ProductId = 30084;

// Null on a failure.
inline std::unique_ptr<tSwitchState> readBrannetState(u32 productId, u32 cards, tStatus2& status) {
  // Has to live until the topology files are read, so it is a named local that lasts to the end of
  // the function.
  const tScopedVariable directory(tTopology::kDirectoryVariable, RELVOU_BUILD_DIR "/rack");
  const tBrannetCapabilities* const record = tBrannetCapabilitiesManager::getCapabilities(productId, status);
  const tBrannetCardConfiguration* const names = record ? record->getConfiguration(cards, status) : nullptr;
  // Covers both look-ups, since a missing record leaves names null too.
  if (!names) return nullptr;

  auto state = std::make_unique<tSwitchState>(kBrannetRelayStateClass, status);
  tTopology(status).readFilesAndSetSwitchState(names->modelName, names->configurationName, names->topologyFileName,
                                               names->displayName, *state, status);
  // Only a fatal status discards the state; with a warning the caller still gets it. The move is
  // needed because the conditional would otherwise copy the unique_ptr.
  return status.isFatal() ? nullptr : std::move(state);
}

}  // namespace nRELVO100
