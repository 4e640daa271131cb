#pragma once

#include <vector>

#include "relvo/command/tActionTableSpecification.h"
#include "relvo/hwPrimitives/tTimingInfo.h"

namespace nRELVO100 {

// Adds the times of single words up to seconds a row. It lives for one call of a timing model.
class tActionTableSpecificationCommandTimingAdaptor {
 public:
  // Gives every row 0 seconds, unless the status holds a failure.
  tActionTableSpecificationCommandTimingAdaptor(const tActionTableSpecification& table, std::vector<f64>& secondsPerRow,
                                                tTimeBase timeBase, tStatus2& status);

  // The time of the next word, in ticks of the time base.
  void addCommandTime(u32 time, tStatus2& status);

 private:
  // Goes to the first row from here on that has words, if there is one.
  void startRow(u64 first, tStatus2& status);

  const tActionTableSpecification& table;
  std::vector<f64>& secondsPerRow;
  tTimeBase timeBase;
  u64 row = 0;
  u32 wordsExpected = 0;
  u32 rowTime = 0;
};

// How long sending the advance-complete trigger takes.
inline u32 getAdvanceCompleteTime(const tTimingInfo& timing, tStatus2& status) {
  return timing.getAdvCompleteDelay(status) + timing.getAdvCompletePulseWidth(status);
}

}  // namespace nRELVO100
