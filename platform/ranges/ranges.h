// The values that an attribute may take.
#pragma once

#include <memory>

#include "platform/status/tStatus2.h"

namespace nQVRANJ200 {

using nQVTRAK100::tStatus2;

template <typename T>
class iRange {
 public:
  virtual ~iRange() = default;

  // Moves the value to an allowed one. A value that is refused stays, with kStatusValueOutOfRange and a description
  // that names the attribute, the value and the limits.
  virtual void coerce(T& value, u32 attributeID, tStatus2& status) const = 0;
};

// How a range treats a value that is not one of its own.
struct tCoercion {
  enum tBetweenValues : u32 { kRoundUp = 6 } betweenValues;
  enum tOutsideLimits : u32 { kRefuse = 2 } outsideLimits;
  enum tNearValue : u32 { kForgiveRoundingError = 1 } nearValue;
};

// The values may be in any order, and are copied.
struct tDiscreteRangeDescription {
  const f64* values;
  std::size_t count;
  tCoercion coercion;
};

// The minimum, every whole number of intervals above it, and the maximum; with no interval, everything between them.
struct tIntervalRangeDescription {
  f64 minimum;
  f64 maximum;
  f64 interval;
  tCoercion coercion;
};

class PLATFORM_API tRangeFactory {
 public:
  // Null on a failure. A range without values refuses every value.
  static std::unique_ptr<iRange<f64>> getRangeInstancePtr(const tDiscreteRangeDescription& range, tStatus2& status);
  static std::unique_ptr<iRange<f64>> getRangeInstancePtr(const tIntervalRangeDescription& range, tStatus2& status);
};

}  // namespace nQVRANJ200
