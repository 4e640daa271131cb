#pragma once

#include "relvo/command/iCommandTiming.h"

namespace nRELVO100 {

// The timing of KESKA2 hardware: only the words of a scan list count.
class RELVOU_API tKESKA2CommandTiming : public virtual iCommandTiming {
  OBJECT_CLASS(tKESKA2CommandTiming, iCommandTiming)

 public:
  void getMaxExecuteTimes(const u32& nonLatching, const tActionTableSpecification& table,
                          std::vector<f64>& secondsPerRow, const tCommandWords& words, const tTimingInfo& timing,
                          tStatus2& status) override;
};

}  // namespace nRELVO100
