// The records that a carrier exchanges with the library, in the driver side's own words.
#pragma once

#include <map>
#include <string>

#include "simulator/common.h"

namespace nSimulator {

struct tCard {
  u32 slot = 0;
  u32 simulated = 0;
  u32 productId = 0;
  u32 serialNumber = 0;
  u32 occupiesSlot = 1;
  u32 present = 1;
  u32 modelFlag = 0;
  i32 cardClass = 0;
};
using tCards = std::map<u32, tCard>;  // by slot

struct tCardDevice {
  tCards cards;
  u32 productId = 0;
  tGUID guid;
  std::string modelName;
};

void writeCards(iObjectWriter& writer, const tCards& cards, tStatus2& status);
void writeDevice(iObjectWriter& writer, const tCardDevice& device, tStatus2& status);

// May throw std::bad_alloc.
tCardDevice readDevice(iObjectReader& reader, tStatus2& status);

}  // namespace nSimulator
