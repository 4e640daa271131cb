// What tells one model of a CA family from another.
#pragma once

#include "platform/base/types.h"

namespace nRELVO100 {

namespace nCA1And2TimingConstants {

inline constexpr u32 kAnySize = 0xFFFFFFFF;

struct RELVOU_API tTimingConstants {
  tTimingConstants() = default;
  tTimingConstants(u32 maxRelaysPerGroup, u32 t1, u32 t2) : maxRelaysPerGroup(maxRelaysPerGroup), t1(t1), t2(t2) {}
  tTimingConstants(const tTimingConstants&) = default;
  tTimingConstants& operator=(const tTimingConstants&) = default;
  virtual ~tTimingConstants() = default;

  u32 maxRelaysPerGroup = 0;  // that the hardware drives at once, or kAnySize
  u32 t1 = 0;                 // microseconds for one group to settle
  u32 t2 = 0;                 // microseconds to execute one word
};

}  // namespace nCA1And2TimingConstants

namespace nCA1And2CommandConstants {

struct RELVOU_API tCommandConstants {
  explicit tCommandConstants(u32 templateWord) : templateWord(templateWord) {}
  tCommandConstants(const tCommandConstants&) = default;
  tCommandConstants& operator=(const tCommandConstants&) = default;
  virtual ~tCommandConstants() = default;

  u32 templateWord;  // goes before a delay that includes the settling of relays
};

}  // namespace nCA1And2CommandConstants

using nCA1And2CommandConstants::tCommandConstants;
using nCA1And2TimingConstants::kAnySize;
using nCA1And2TimingConstants::tTimingConstants;

}  // namespace nRELVO100
