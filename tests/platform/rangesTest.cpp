/*
 * Checks how interval and discrete ranges coerce a value when they round up, refuse what lies
 * outside and forgive rounding errors. The helper coerced builds a range from a description and
 * turns a fatal status into kRefused, so one table can list results and refusals together.
 */
#include "platform/ranges/ranges.h"

#include <cmath>

#include "support/status.h"

namespace nQVRANJ200 {
namespace {

constexpr tCoercion kCoercion{tCoercion::kRoundUp, tCoercion::kRefuse, tCoercion::kForgiveRoundingError};
// Has to differ from each result in the tables, or a refusal would pass for a value.
constexpr f64 kRefused = -99;

template <typename tDescription>
f64 coerced(const tDescription& description, f64 value) {
  tStatus2 status;
  tRangeFactory::getRangeInstancePtr(description, status)->coerce(value, 1, status);
  return status.isFatal() ? kRefused : value;
}

TEST(Ranges, RoundUpWithinTheLimitsAndRefuseTheRest) {
  // Out of order, so the range must look for the next larger value, not the next element.
  const f64 values[] = {0.55, 0.1, 0.3};
  const struct {
    f64 value, inSteps, inValues;
  } kCases[] = {
      {0.1, 0.1, 0.1},    {0.11, 0.2, 0.3},           {0.1 + 0.2, 0.3, 0.3},      {0.51, 0.55, 0.55},
      {0.55, 0.55, 0.55}, {0.09, kRefused, kRefused}, {0.56, kRefused, kRefused}, {NAN, kRefused, kRefused},
  };
  for (const auto& each : kCases) {
    EXPECT_DOUBLE_EQ(coerced(tIntervalRangeDescription{0.1, 0.55, 0.1, kCoercion}, each.value), each.inSteps)
        << each.value;
    EXPECT_EQ(coerced(tDiscreteRangeDescription{values, 3, kCoercion}, each.value), each.inValues) << each.value;
  }
  // With a step of 0 the range has no grid, and 0.123 stays as it is.
  EXPECT_EQ(coerced(tIntervalRangeDescription{0, 1, 0, kCoercion}, 0.123), 0.123);
  EXPECT_EQ(coerced(tDiscreteRangeDescription{nullptr, 0, kCoercion}, 0), kRefused);
}

TEST(Ranges, ARefusalNamesTheLimits) {
  tStatus2 status;
  f64 value = 3;
  tRangeFactory::getRangeInstancePtr(tIntervalRangeDescription{1, 2, 0, kCoercion}, status)
      ->coerce(value, 4676, status);
  EXPECT_THAT(status, HasCode(kStatusValueOutOfRange));
  EXPECT_THAT(status, IsDescribedAs("attribute: 4676, requested: 3, minimum: 1, maximum: 2"));
}

}  // namespace
}  // namespace nQVRANJ200
