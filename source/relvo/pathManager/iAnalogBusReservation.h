#pragma once

#include "common/names.h"

namespace nRELVO100 {

// Grants the analog-bus lines that a hop's relays connect to, which other devices may hold. The caller of the route
// search implements and owns it; the search uses it for the length of one call, on the caller's thread.
//
// An operation whose status holds a failure does nothing, and none throws.
class RELVOU_API iAnalogBusReservation {
 public:
  // The modes of a request. A line is shared when a channel of the hop has analog-bus sharing switched on.
  static constexpr u32 kModeExclusive = 1;
  static constexpr u32 kModeSharedOneLine = 2;
  static constexpr u32 kModeSharedTwoLines = 3;
  static constexpr u32 kModeInvalid = 0xFFFFFFFF;  // comes only with a failed status

  // The answers of checkAnalogBusLine.
  static constexpr u32 kLineUsable = 0;
  static constexpr u32 kLineReserved = 1;         // reported as kStatusAnalogBusLineReserved
  static constexpr u32 kLineSharingConflict = 2;  // reported as kStatusAnalogBusSharingConflict

  iAnalogBusReservation() = default;
  virtual ~iAnalogBusReservation() = default;

  // Nonzero to have the lock held from the start of a route operation to its end. The release gets a status of its own.
  virtual u32 needsReservationLock(tStatus2& status) = 0;
  virtual void acquireReservationLock(tStatus2& status) = 0;
  virtual void releaseReservationLock(tStatus2& status) = 0;

  // Once for each line of each hop that closes or opens, so a line may be reserved several times over.
  virtual void reserveAnalogBusLine(u32 line, u32 mode, tStatus2& status) = 0;
  virtual void releaseAnalogBusLine(u32 line, tStatus2& status) = 0;

  virtual u32 checkAnalogBusLine(u32 line, u32 mode, tStatus2& status) = 0;

  // For the owner, when it resets the switch. The route search never calls it.
  virtual void releaseAllAnalogBusLines(tStatus2& status) = 0;
};

}  // namespace nRELVO100
