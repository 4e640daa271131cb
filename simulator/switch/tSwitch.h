#pragma once

#include "simulator/switch/tBusPort.h"
#include "simulator/switch/tHardware.h"

namespace nSimulator {

// A switch from one reset to the next: its state, kept in step with its hardware and its analog bus.
//
// A request is carried out whole or not at all. Words are executed last, when nothing can fail any more; until then a
// failure puts back the routes, the relay-state model and the bus lines. Any operation may throw std::bad_alloc, under
// the same rule.
class tSwitch {
 public:
  // Resets the hardware to the state, and gives up the device's bus lines. After a failure neither has changed, and
  // the object may only be destroyed.
  tSwitch(std::unique_ptr<tSwitchState> newState, tHardware& hardware, tBusPort& bus, const tGUID& device,
          tStatus2& status);

  // For reading and for settings. Routes and relays change only through the operations below.
  tSwitchState& getState(tStatus2& status);

  // The state as it was at the reset.
  std::unique_ptr<tSwitchState> copyInitialState(tStatus2& status) const;

  void operateTerminals(tTerminalActions& terminalActions, tStatus2& status);

  // Moves the relays whatever routes use them, and leaves those routes standing.
  void operateRelays(tRelayActions relayActions, tStatus2& status);

  // Back to the routes and relays of the reset. Settings stay.
  void disconnectAll(tStatus2& status);

  // Null for a name that the switch lacks, which is a failure.
  tRelay* findRelay(const tName& name, tStatus2& status);

  bool relaysMatchModel(tStatus2& status);

 private:
  // An open or a close of the request at hand.
  struct tMove {
    u32 id;
    bool close;
    u32 holdsBefore;  // the relay's counted closures
  };

  void carryOutActions(u32 counted, tStatus2& status);
  void prepareActions(tStatus2& status);
  void takeBackMoves();

  tHardware& hardware;
  tBusPort& bus;
  std::unique_ptr<tSwitchState> state;
  const tSwitchState initial;
  const tConnectionStateMatrix blankMatrix;

  // Putting routes back takes memory, which may be just what a failed request lacked. So that is left for the next use
  // of the state, and is tried until it succeeds.
  tConnectionLists routesBefore;
  bool mustPutRoutesBack = false;

  // Of the request at hand; members for their capacity.
  tRelayActions actions;
  std::vector<tMove> moves;
};

}  // namespace nSimulator
