#pragma once

#include "relvo/command/iCommandTiming.h"

namespace nRELVO100 {

// The timing of PXIA1 hardware: every word counts, and only its flags take time.
class RELVOU_API tPXIA1CommandTiming : public virtual iCommandTiming {
  OBJECT_CLASS(tPXIA1CommandTiming, iCommandTiming)

 public:
  void getMaxExecuteTimes(const u32& nonLatching, const tActionTableSpecification& table,
                          std::vector<f64>& secondsPerRow, const tCommandWords& words, const tTimingInfo& timing,
                          tStatus2& status) override;
};

}  // namespace nRELVO100
