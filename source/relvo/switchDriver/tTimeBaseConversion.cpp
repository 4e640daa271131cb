/*
 * Converts between seconds and whole ticks of a time base, with a range check for settling times.
 */
#include "relvo/switchDriver/tTimeBaseConversion.h"

#include <cmath>

#include "common/status.h"

namespace nRELVO100 {
namespace {

constexpr tFailure kBadSettlingTime{
    kStatusCannotHandle, {R"(source\relvo\switchDriver\tTimeBaseConversion)"}, __LINE__};

// Zero for what does not fit 64 bits either.
u32 lowBitsOf(f64 ticks) { return std::abs(ticks) < 0x1p63 ? static_cast<u32>(static_cast<i64>(ticks)) : 0; }

}  // namespace

// Halves go up: 2.5 ticks become 3, and -2.5 become -2.
u32 tTimeBaseConversion::secondsToTimeBaseRoundNearest(f64 seconds) const {
  return lowBitsOf(std::floor(timeBase * seconds + 0.5));
}

u32 tTimeBaseConversion::secondsToTimeBaseRoundUp(f64 seconds) const {
  return lowBitsOf(std::ceil(timeBase * seconds));
}

u32 tTimeBaseConversion::secondsToTimeBaseRoundDown(f64 seconds) const {
  return lowBitsOf(std::floor(timeBase * seconds));
}

f64 tTimeBaseConversion::timeBaseToSeconds(u32 ticks) const { return static_cast<f64>(ticks) / timeBase; }

u32 settlingTimeToMicroseconds(f64 seconds, tStatus2& status) {
  // The half matches the rounding that follows: 4294967295.5 microseconds would round to 2^32,
  // whose low 32 bits are 0. NaN fails the first comparison and so does not fit.
  const bool fits = seconds >= 0 && seconds * u32{kTimeBaseMicroseconds} + 0.5 < 0x1p32;
  if (!fits) kBadSettlingTime.record(status);
  return kMicroseconds.secondsToTimeBaseRoundNearest(seconds);
}

}  // namespace nRELVO100
