#pragma once

#include <array>
#include <map>

#include "common/names.h"

namespace nQVBRANNET100 {

using nQVTRAK100::tStatus2;
using nRELVO100::tName;

// What the library knows of one model of carrier. tCapabilitiesManager hands these out.
class tCapabilities {
 public:
  // For the card classes 1, 2 and 3.
  using tClassValues = std::array<u32, 3>;

  tCapabilities() = default;
  tCapabilities(u32 productId, u32 cardSlots, tName fpgaConfigurationFile, u32 carrierValue1,
                const tClassValues& firstValues, const tClassValues& secondValues, const tClassValues& thirdValues,
                u32 carrierValue2, tStatus2& status);
  virtual ~tCapabilities() = default;

  // A class that already has values keeps them.
  void addCardClassValues(i32 cardClass, u32 first, u32 second, u32 third, tStatus2& status);

  // The second value of the class. 0, and kStatusUnknownCardClass, when it has none.
  u32 getCardClassValue(i32 cardClass, tStatus2& status) const;

  u32 productId = 0;
  u32 cardSlots = 0;            // numbered from 1
  tName fpgaConfigurationFile;  // relative to the directory of the data-acquisition software
  u32 carrierValue1 = 0;
  u32 carrierValue2 = 0;
  std::map<i32, u32> cardClassTable1;
  std::map<i32, u32> cardClassTable2;
  std::map<i32, u32> cardClassTable3;
};

}  // namespace nQVBRANNET100
