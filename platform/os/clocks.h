#pragma once

#include <chrono>

#include "platform/base/types.h"

namespace nOS {

// A steady clock that moves by the system's tick, a few milliseconds at most, and is read without asking the timer
// hardware: for checks at every call that only ask whether a second has passed.
struct PLATFORM_API tCoarseClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<tCoarseClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept;
};

}  // namespace nOS
