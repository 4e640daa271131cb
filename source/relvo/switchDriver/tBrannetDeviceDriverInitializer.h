#pragma once

#include "common/names.h"
#include "platform/driver/interfaces.h"

namespace nRELVO100 {

// Asks the driver which cards it has, and gives it the settings and the topology of those.
class RELVOU_API tBrannetDeviceDriverInitializer : public virtual nQVBROD100::iDriverInitializer {
  OBJECT_CLASS(tBrannetDeviceDriverInitializer, iDriverInitializer)

 public:
  void initialize(nQVBROD100::tDriverProxy& proxy, tStatus2& status) override;
};

}  // namespace nRELVO100
