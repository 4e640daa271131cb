#pragma once

#include "common/names.h"
#include "platform/store/deviceInterfaces.h"

namespace nRELVO100 {

// Tells the store whether a Brannet device could exist: it has cards of its own model and as many as that allows, its
// topology is the one for that many, and no wide card of its carrier overlaps another card or the carrier's end.
class RELVOU_API tBrannetTopologyValidator : public virtual nQVSTOV100::iDeviceSpecificStorageStateCheck {
  OBJECT_CLASS(tBrannetTopologyValidator, nQVSTOV100::iDeviceSpecificStorageStateCheck)

 public:
  u32 checkDeviceState(const nQVSTOV100::tStorageSessionReaderWithLock& reader, const tYZGUID& device,
                       tStatus2& findings, tStatus2& status) override;
};

}  // namespace nRELVO100
