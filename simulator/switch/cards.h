#pragma once

#include <optional>

#include "simulator/common.h"

namespace nSimulator {

// What a Brannet device is made of, and where it sits.
struct tCardSet {
  tGUID carrier;
  u32 firstSlot = 0;
  u32 count = 0;
  u32 modelID = 0;
  u32 closeSettlingTime = 0;  // in microseconds
  u32 openSettlingTime = 0;
};

// Nothing for a switch of another kind. Starts the carrier's driver, which finds out which cards are there. May throw
// std::bad_alloc.
std::optional<tCardSet> findCards(const tGUID& device, tStatus2& status);

}  // namespace nSimulator
