// The cards that sit in the carriers which the store does not mark simulated. They stand for hardware, which all
// processes see alike, so they are listed in a file of the platform's directory: see rack/files/fitted-cards.txt.
#pragma once

#include "simulator/carrier/records.h"

namespace nSimulator {

// A model that the store does not know is reported as the placeholder for unsupported cards. May throw std::bad_alloc.
tCards readFittedCards(const tName& carrier, u32 slotCount, tStatus2& status);

}  // namespace nSimulator
