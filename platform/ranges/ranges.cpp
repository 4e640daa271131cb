#include "platform/ranges/ranges.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/status/guarded.h"
#include "platform/status/tGenericStatusDescription.h"

namespace nQVRANJ200 {
namespace {

using namespace nQVSTOVTS100;

// Far above the error of a few operations on doubles, and far below any difference that a caller means.
constexpr f64 kRoundingError = 1e-12;

// False for a value that is not a number.
bool isAtMost(f64 value, f64 limit) { return value <= limit + std::abs(limit) * kRoundingError; }

class tBoundedRange : public iRange<f64> {
 public:
  void coerce(f64& value, u32 attributeID, tStatus2& status) const final {
    guarded(status, [&] {
      if (isAtMost(minimum, value) && isAtMost(value, maximum)) {
        value = roundUp(std::min(std::max(value, minimum), maximum));
        return;
      }
      tGenericStatusDescription description;
      description.setWithAttributeID(kUsageAttribute, attributeID).set(kUsageRequestedValue, value);
      description.set(kUsageMinimumValue, minimum).set(kUsageMaximumValue, maximum);
      status._allocateImplementationObject(kStatusValueOutOfRange, "platform", "ranges", __LINE__, &description);
    });
  }

 protected:
  tBoundedRange(f64 minimum, f64 maximum) : minimum(minimum), maximum(maximum) {}

  // Of a value within the limits.
  virtual f64 roundUp(f64 value) const = 0;

  const f64 minimum;
  const f64 maximum;
};

class tDiscreteRange final : public tBoundedRange {
 public:
  explicit tDiscreteRange(std::vector<f64> sorted)
      : tBoundedRange(sorted.empty() ? NAN : sorted.front(), sorted.empty() ? NAN : sorted.back()),
        values(std::move(sorted)) {}

 private:
  f64 roundUp(f64 value) const override {
    return *std::partition_point(values.begin(), values.end() - 1, [&](f64 own) { return !isAtMost(value, own); });
  }

  const std::vector<f64> values;
};

class tIntervalRange final : public tBoundedRange {
 public:
  explicit tIntervalRange(const tIntervalRangeDescription& range)
      : tBoundedRange(range.minimum, range.maximum), interval(range.interval) {}

 private:
  f64 roundUp(f64 value) const override {
    if (!(interval > 0)) return value;
    const f64 below = minimum + std::floor((value - minimum) / interval) * interval;
    return std::min(isAtMost(value, below) ? below : below + interval, maximum);
  }

  const f64 interval;
};

}  // namespace

std::unique_ptr<iRange<f64>> tRangeFactory::getRangeInstancePtr(const tDiscreteRangeDescription& range,
                                                                tStatus2& status) {
  return std::unique_ptr<iRange<f64>>(guarded(status, [&] {
    std::vector<f64> values(range.values, range.values + range.count);
    std::erase_if(values, [](f64 value) { return std::isnan(value); });
    std::sort(values.begin(), values.end());
    return new tDiscreteRange(std::move(values));
  }));
}

std::unique_ptr<iRange<f64>> tRangeFactory::getRangeInstancePtr(const tIntervalRangeDescription& range,
                                                                tStatus2& status) {
  return std::unique_ptr<iRange<f64>>(guarded(status, [&] { return new tIntervalRange(range); }));
}

}  // namespace nQVRANJ200
