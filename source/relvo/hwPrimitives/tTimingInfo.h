#pragma once

#include <array>

#include "common/names.h"

namespace nRELVO100 {

// Ticks per second.
enum tTimeBase : u32 { kTimeBaseMicroseconds = 1'000'000 };

// The timing figures of one device, in microseconds. Getters answer whatever the status holds.
class RELVOU_API tTimingInfo {
 public:
  static constexpr u32 kNotSet = 0xFFFFFFFF;

  tTimingInfo() = default;
  tTimingInfo(const tTimingInfo&) = default;
  tTimingInfo& operator=(const tTimingInfo&) = default;
  virtual ~tTimingInfo() = default;

  void setOpenSettlingTime(u32 time, tStatus2& status) { set(kOpenSettlingTime, time, status); }
  void setCloseSettlingTime(u32 time, tStatus2& status) { set(kCloseSettlingTime, time, status); }
  void setAdvCompleteDelay(u32 time, tStatus2& status) { set(kAdvCompleteDelay, time, status); }
  void setAdvCompletePulseWidth(u32 time, tStatus2& status) { set(kAdvCompletePulseWidth, time, status); }
  void setScanConDelay(u32 time, tStatus2& status) { set(kScanConDelay, time, status); }
  void setMaxBusReleaseTime(u32 time, tStatus2& status) { set(kMaxBusReleaseTime, time, status); }
  void isDigitalEdgeDigitalFilterEnabled(u32 enabled, tStatus2& status) { set(kDigitalFilter, enabled, status); }

  u32 getOpenSettlingTime(tStatus2&) const { return figures[kOpenSettlingTime]; }
  u32 getCloseSettlingTime(tStatus2&) const { return figures[kCloseSettlingTime]; }
  u32 getAdvCompleteDelay(tStatus2&) const { return figures[kAdvCompleteDelay]; }
  u32 getAdvCompletePulseWidth(tStatus2&) const { return figures[kAdvCompletePulseWidth]; }
  u32 getScanConDelay(tStatus2&) const { return figures[kScanConDelay]; }
  u32 getMaxBusReleaseTime(tStatus2&) const { return figures[kMaxBusReleaseTime]; }
  u32 isDigitalEdgeDigitalFilterEnabled(tStatus2&) const { return figures[kDigitalFilter]; }

  // Of the settling times that are set; kNotSet when neither is.
  u32 getMinSettlingTime(tStatus2& status) const;
  u32 getMaxSettlingTime(tStatus2& status) const;

  tTimeBase getTimeBase() const { return kTimeBaseMicroseconds; }

  void writeExternal(iObjectWriter& writer, tStatus2& status) const;
  void readExternal(iObjectReader& reader, tStatus2& status);

  bool operator==(const tTimingInfo&) const = default;

 private:
  // In stream order.
  enum tFigure {
    kOpenSettlingTime,
    kCloseSettlingTime,
    kReserved,
    kAdvCompleteDelay,
    kAdvCompletePulseWidth,
    kScanConDelay,
    kMaxBusReleaseTime,
    kDigitalFilter,
    kFigureCount,
  };

  void set(tFigure figure, u32 value, tStatus2& status) {
    if (status.isNotFatal()) figures[figure] = value;
  }

  std::array<u32, kFigureCount> figures{kNotSet, kNotSet, 0, kNotSet, kNotSet, kNotSet, 0, kNotSet};
};

}  // namespace nRELVO100
