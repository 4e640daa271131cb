#pragma once

#include <vector>

#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

class tTimingInfo;

// A timing model: estimates how long the hardware takes at most over each row of a scan list. A model keeps nothing
// between calls, so threads may share one.
class RELVOU_API iCommandTiming : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iCommandTiming)

 public:
  // Replaces secondsPerRow with one value a row, given the words of the whole list and the table that its encoder
  // filled in. The timing figures are used as they stand, set or not.
  //
  // A model passes over the words that it does not know, and they do not count towards their row. More words than the
  // table announces is kStatusMoreWordsThanRows; with fewer, the rows that are not complete stay 0.
  virtual void getMaxExecuteTimes(const u32& nonLatching, const tActionTableSpecification& table,
                                  std::vector<f64>& secondsPerRow, const tCommandWords& words,
                                  const tTimingInfo& timing, tStatus2& status) = 0;
};

}  // namespace nRELVO100
