#pragma once

#include "relvo/hwPrimitives/tTimingInfo.h"

namespace nRELVO100 {

// Between seconds and the ticks of a time base. A number of ticks that does not fit gives its low 32 bits.
class RELVOU_API tTimeBaseConversion {
 public:
  explicit constexpr tTimeBaseConversion(tTimeBase timeBase) : timeBase(timeBase) {}

  u32 secondsToTimeBaseRoundNearest(f64 seconds) const;
  u32 secondsToTimeBaseRoundUp(f64 seconds) const;
  u32 secondsToTimeBaseRoundDown(f64 seconds) const;
  f64 timeBaseToSeconds(u32 ticks) const;

 private:
  u32 timeBase;
};

inline constexpr tTimeBaseConversion kMicroseconds(kTimeBaseMicroseconds);

// To the nearest. A time that is negative, not a number or too long for 32 bits is kStatusCannotHandle.
u32 settlingTimeToMicroseconds(f64 seconds, tStatus2& status);

}  // namespace nRELVO100
