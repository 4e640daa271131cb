#pragma once

#include "qvbrannet/tumbit/tBaseTumbitSession.h"

namespace nQVBRANNET100 {

// Brings the session's devices in line with the cards that the carrier holds. A device whose card is gone stays, marked
// missing; one whose place another card has taken is removed; a card that no device has becomes a device of its own.
void reconcileDevices(tBaseTumbitSession& session, const tCardInfoMap& foundCards, tStatus2& status);

}  // namespace nQVBRANNET100
