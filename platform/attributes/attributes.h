// The enumerations of the platform's attribute library.
#pragma once

#include "platform/base/types.h"

namespace nQVTQXA100 {

// When a scan list opens the connections of a step.
enum tBreakMode : u32 {
  kBreakBeforeMake = 10110,
  kNoBreak = 10227,
  kBreakAfterMake = 10358,
};

enum tPathCapability : u32 {
  kPathAvailable = 10431,
  kPathAlreadyExists = 10432,
  kPathUnsupported = 10433,     // the same channel twice, or the topology has no route
  kPathResourceInUse = 10434,   // the topology has a route, but none is free now
  kPathSourceConflict = 10435,  // the channels are tied to different sources
  kPathChannelReservedForRouting = 10436,
};

enum tRelayPosition : u32 {
  kRelayPositionOpen = 10437,
  kRelayPositionClosed = 10438,
};

enum tSwitchChannelUsage : u32 {
  kChannelSource = 10439,
  kChannelLoad = 10440,
  kChannelReservedForRouting = 10441,
};

}  // namespace nQVTQXA100
