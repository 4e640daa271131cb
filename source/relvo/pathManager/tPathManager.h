#pragma once

#include "platform/attributes/attributes.h"
#include "relvo/connectionState/actions.h"
#include "relvo/pathManager/iAnalogBusReservation.h"

namespace nRELVO100 {

class tSwitchState;

// Finds, closes and opens routes between the channels of a switch. A route is a chain of hops whose inner channels are
// reserved for routing; of the free ones the shortest is taken, and of those the first in the channel table's order.
// A search takes a fixed multiple of the time and memory of one breadth-first sweep of the part of the matrix that it
// reaches, or about a million hop tests and a few MiB where that is more, whatever routes elsewhere hold, and then
// tries the plain depth-first walk with a budget of the same kind. Both are counted in work, not in time.
// When neither finishes it gives up with kStatusRouteSearchGaveUp; only a topology that is built against both takes
// them so far.
//
// Both operations hold the reservation's lock while they run, if it asks for one, and add the device's GUID to a
// failure. Two calls must not run over one switch state at the same time.
class RELVOU_API tPathManager {
 public:
  // Tells whether each action's two terminals can be connected, and changes no connection. The capability is that of
  // the last action examined:
  // - a pair with a free route becomes an explicit connection of it, and the next action follows;
  // - a pair whose routes are all in use (kPathResourceInUse) stays as it is, and the next action follows;
  // - a connected pair becomes an explicit connection of its route, and the query ends;
  // - any other pair is cleared, and the query ends. Among them is a pair with a MUX common at one end whose hop to
  //   one of its inputs is closed, which answers kPathResourceInUse as well.
  // A pair whose search gives up stays as it is, with the capability that it would have if a route existed and none
  // were free (mostly kPathResourceInUse), and the query ends with the failure kStatusRouteSearchGaveUp, which names
  // the pair: the platform has no warnings that the next action could go on after. So "in use" with a good status
  // means that a route exists and none is free where the pair stays, and that a MUX common is busy where it is cleared.
  static void findPath(tTerminalActions& actions, nQVTQXA100::tPathCapability& capability, tSwitchState& state,
                       iAnalogBusReservation& reservation, tStatus2& status);

  // Carries the actions out on the connection model, and appends the relay actions that do the same to the hardware.
  // The relay-state model is not changed. A connect or disconnect that succeeds is rewritten as its explicit route.
  //
  // A connect whose search gives up fails with kStatusRouteSearchGaveUp. When an action fails, those before it are
  // undone, and the relay actions of the undo are appended as well. A route that fails part-way through closing or
  // opening is put back too, with the relay actions of the hops it had moved, so a refused request leaves the
  // connection model and the reservation as they were, unless an undo fails as well.
  static void getRelayActions(tTerminalActions& actions, tRelayActions& relayActions, tSwitchState& state,
                              iAnalogBusReservation& reservation, tStatus2& status);
};

}  // namespace nRELVO100
