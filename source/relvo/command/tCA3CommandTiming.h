#pragma once

#include "relvo/command/tCommonCA1And2And3CommandTiming.h"

namespace nRELVO100 {

// The timing of CA3 hardware, where relays take the device's own settling times. It does not use t1.
class RELVOU_API tCA3CommandTiming : public tCommonCA1And2And3CommandTiming {
  OBJECT_CLASS(tCA3CommandTiming, tCommonCA1And2And3CommandTiming)

 protected:
  explicit tCA3CommandTiming(const tTimingConstants& constants) : tCommonCA1And2And3CommandTiming(constants) {}

  void computeMaxExecuteTimes(const u32& nonLatching, tActionTableSpecificationCommandTimingAdaptor& adaptor,
                              std::span<const u32> words, const tTimingInfo& timing, tStatus2& status) const override;
};

}  // namespace nRELVO100
