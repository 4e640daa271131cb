#pragma once

#include "relvo/vrxWrappers/tVRXObject.h"

namespace nRELVO100 {

// A terminal block, or a model of one.
class RELVOU_API tVRXTerminalBlock : public tVRXObject, public virtual nQVHOLM100::iVRXTerminalBlock {
 public:
  using tVRXObject::tVRXObject;

  tName getDisplayName(tStatus2& status) const override;
  u32 getProductNumber(tStatus2& status) const override;

  // Topology ids, read at the first use, and again at each use while none were read: a failed read is not kept.
  std::vector<i32> getSupportedTopologyArray(tStatus2& status) const override;
  i32 getSupportedTopologyArrayElement(u32 index, tStatus2& status) const override;

 private:
  void forgetCaches() override { supportedTopologies.clear(); }

  mutable std::vector<i32> supportedTopologies;
};

}  // namespace nRELVO100
