/*
 * Carries out or examines a list of terminal actions on a switch while the reservation's lock is
 * held. Examining hands one action after another to a router until one ends the query. Carrying
 * out runs the list as a single request, in which the router moves the routes and adds relay
 * actions to the caller's output. The request records each action that succeeded, and after a
 * failure it walks that record to take the actions back through the same router and output.
 */
#include "relvo/pathManager/tPathManager.h"

#include <algorithm>

#include "common/status.h"
#include "relvo/pathManager/tRouter.h"

namespace nRELVO100 {
namespace {

using nRouting::tDirection;
using nRouting::tRouter;

// Holds the reservation's lock, if it has one and gives it.
class tReservationLock {
 public:
  tReservationLock(iAnalogBusReservation& reservation, tStatus2& status) : reservation(reservation) {
    guarded(status, [&] {
      if (!reservation.needsReservationLock(status)) return;
      reservation.acquireReservationLock(status);
      // Set only after a successful acquire, so the destructor never releases a lock that was not
      // obtained.
      isHeld = status.isNotFatal();
    });
  }
  tReservationLock(const tReservationLock&) = delete;
  tReservationLock& operator=(const tReservationLock&) = delete;

  ~tReservationLock() {
    // The release reports into its own status, so its outcome cannot replace the result that the
    // caller gets.
    tStatus2 dropped;
    if (isHeld) guarded(dropped, [&] { reservation.releaseReservationLock(dropped); });
  }

 private:
  iAnalogBusReservation& reservation;
  bool isHeld = false;
};

bool connects(const tAction& action) {
  return action.type == tAction::kConnectPath || action.type == tAction::kConnectRoute;
}

bool disconnects(const tAction& action) {
  return action.type == tAction::kDisconnectPath || action.type == tAction::kDisconnectRoute;
}

// A list of terminal actions that is carried out whole, or else undone.
class tRequest {
 public:
  tRequest(tRouter router, tTerminalActions& actions, tRelayActions& output)
      : router(router), actions(actions), output(output) {}

  void carryOut(tStatus2& status) {
    // Output size after the last action that succeeded. If it was 5 and the failing action leaves
    // 6 entries, that action had already moved something; if it is still 5, it added no relay
    // action.
    std::size_t outputOfApplied = output.size();
    guarded(status, [&] {
      // Reserving before the first action means that recording a completed one needs no
      // allocation, which could fail and leave it out of the undo.
      applied.reserve(actions.size());
      for (tTerminalAction& action : actions) {
        const tDirection direction = apply(action, status);
        if (status.isFatal()) return;
        applied.push_back({&action, direction});
        outputOfApplied = output.size();
      }
    });
    if (status.isFatal()) undoAll(output.size() == outputOfApplied);
  }

 private:
  struct tApplied {
    // Points into the caller's list, so the undo reads the route that the action holds after it
    // was applied. The list must not be resized meanwhile.
    const tTerminalAction* action;
    tDirection direction;
  };

  tDirection apply(tTerminalAction& action, tStatus2& status) {
    switch (action.type) {
      case tAction::kSettle:
      case tAction::kNoSettle:
      case tAction::kDelay:
      case tAction::kSendTrigger:
      case tAction::kWaitForTrigger: output.emplace_back(static_cast<const tAction&>(action)); break;
      case tAction::kConnectPath: router.connectPath(action, output, status); break;
      case tAction::kConnectRoute: router.connectExplicitRoute(action.routeTerminals, output, status); break;
      case tAction::kDisconnectPath: return router.disconnectPath(action, output, status);
      case tAction::kDisconnectRoute: return router.disconnectExplicitRoute(action.routeTerminals, output, status);
      default: break;
    }
    // Only disconnects report a direction that the undo reads.
    return tDirection::kAsClosed;
  }

  // Where connects and disconnects mix, a later action may hold what an earlier one gave up.
  void undoAll(bool failedActionMovedNothing) {
    // If A was disconnected and B then connected over A's channels, B must be opened before A can
    // close again.
    if (std::ranges::any_of(actions, connects) && std::ranges::any_of(actions, disconnects)) {
      std::reverse(applied.begin(), applied.end());
    }

    // As long as nothing is left over, every route that comes back only meets routes that it has been closed beside.
    router.acceptsBusyMUXes = failedActionMovedNothing;
    for (const tApplied& step : applied) {
      // A fresh status for each step lets the remaining steps run after one has failed.
      tStatus2 outcome;
      guarded(outcome, [&] { undo(step, outcome); });
      if (outcome.isFatal()) router.acceptsBusyMUXes = false;
    }
  }

  // By now every connect and disconnect holds its route.
  void undo(const tApplied& step, tStatus2& status) {
    const tNames& route = step.action->routeTerminals;
    if (connects(*step.action)) {
      router.disconnectExplicitRoute(route, output, status);
    } else if (disconnects(*step.action)) {
      router.connectExplicitRoute(route, output, status);
      // Reconnecting follows the listed order of terminals, so a route that had been closed from
      // its other end is turned around afterwards.
      if (step.direction == tDirection::kBackwards) router.turnRouteAround(route, status);
    }
  }

  tRouter router;
  tTerminalActions& actions;
  tRelayActions& output;
  std::vector<tApplied> applied;
};

}  // namespace

void tPathManager::findPath(tTerminalActions& actions, nQVTQXA100::tPathCapability& capability, tSwitchState& state,
                            iAnalogBusReservation& reservation, tStatus2& status) {
  if (status.isFatal()) return;
  const tReservationLock lock(reservation, status);
  guarded(status, [&] {
    const tRouter router(state, reservation, status);
    for (tTerminalAction& action : actions) {
      if (!router.examinePair(action, capability, status)) return;
    }
  });
  addDeviceGUIDToStatus(state.getDeviceGUID(status), status);
}

void tPathManager::getRelayActions(tTerminalActions& actions, tRelayActions& relayActions, tSwitchState& state,
                                   iAnalogBusReservation& reservation, tStatus2& status) {
  const tReservationLock lock(reservation, status);
  // Covers both a status that came in fatal and a lock that could not be taken.
  if (status.isFatal()) return;
  tRequest(tRouter(state, reservation, status), actions, relayActions).carryOut(status);
  addDeviceGUIDToStatus(state.getDeviceGUID(status), status);
}

}  // namespace nRELVO100
