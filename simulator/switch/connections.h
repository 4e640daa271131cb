// The routes of a switch state, each as the indices of its channels. All may throw std::bad_alloc.
#pragma once

#include "simulator/switch/tHardware.h"

namespace nSimulator {

// Makes these the routes of the state, whatever it held and however damaged that was. Neither relays nor bus lines are
// touched. The blank matrix is the state's own without any route.
void setRoutes(tSwitchState& state, const tConnectionStateMatrix& blank, const tConnectionLists& routes,
               tStatus2& status);

// The state's matrix without its routes.
tConnectionStateMatrix makeBlankMatrix(const tSwitchState& state, tStatus2& status);

// The pairs of channels that no route joins, but that relays still do which a disconnect leaves as they are.
tConnectionLists findLazyConnections(const tSwitchState& state, tHardware& hardware, tStatus2& status);

}  // namespace nSimulator
