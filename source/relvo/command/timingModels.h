// One timing class for each CA1, CA2 and CA3 model. The store names the class of a device, and the driver side creates
// it by name.
#pragma once

#include "relvo/command/tCA1And2CommandTiming.h"
#include "relvo/command/tCA3CommandTiming.h"

namespace nRELVO100::nCA1And2CommandTimingSeeds {

// A model takes constants other than its own only if the constructor of its base is public.
#define TIMING_MODEL(tModel, tBase, group, t1, t2, LINKAGE) \
  class LINKAGE tModel : public tBase {                     \
    OBJECT_CLASS(tModel, tBase)                             \
   public:                                                  \
    using tBase::tBase;                                     \
    tModel() : tBase(tTimingConstants{group, t1, t2}) {}    \
  };
#include "relvo/command/timingModels.inc"

}  // namespace nRELVO100::nCA1And2CommandTimingSeeds
