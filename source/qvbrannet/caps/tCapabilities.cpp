/*
 * Keeps the values of each card class in three parallel maps with the class number as the key. The
 * constructor fills them through the same method that adds further classes later, and the lookup
 * reads the second map alone.
 */
#include "qvbrannet/caps/tCapabilities.h"

#include "common/status.h"

namespace nQVBRANNET100 {
namespace {

constexpr nRELVO100::tFailure kNoSuchClass{kStatusUnknownCardClass, {R"(source\qvbrannet\caps\tCapabilities)"}, 62};

}  // namespace

tCapabilities::tCapabilities(u32 productId, u32 cardSlots, tName fpgaConfigurationFile, u32 carrierValue1,
                             const tClassValues& firstValues, const tClassValues& secondValues,
                             const tClassValues& thirdValues, u32 carrierValue2, tStatus2& status)
    : productId(productId),
      cardSlots(cardSlots),
      fpgaConfigurationFile(std::move(fpgaConfigurationFile)),
      carrierValue1(carrierValue1),
      carrierValue2(carrierValue2) {
  // Classes count from 1 and the arrays from 0, so element 0 belongs to class 1 and element 2 to
  // class 3.
  for (std::size_t i = 0; i < firstValues.size(); ++i) {
    addCardClassValues(static_cast<i32>(i + 1), firstValues[i], secondValues[i], thirdValues[i], status);
  }
}

void tCapabilities::addCardClassValues(i32 cardClass, u32 first, u32 second, u32 third, tStatus2& status) {
  guarded(status, [&] {
    cardClassTable1.try_emplace(cardClass, first);
    cardClassTable2.try_emplace(cardClass, second);
    cardClassTable3.try_emplace(cardClass, third);
  });
}

u32 tCapabilities::getCardClassValue(i32 cardClass, tStatus2& status) const {
  const auto found = cardClassTable2.find(cardClass);
  if (found == cardClassTable2.end()) kNoSuchClass.record(status);
  // A missing class has made the status fatal by now, so the end iterator is not dereferenced. A
  // status that was fatal on entry also gives 0, even for a known class.
  return status.isFatal() ? 0 : found->second;
}

}  // namespace nQVBRANNET100
