#include "simulator/switch/tSwitch.h"

#include <algorithm>
#include <mutex>

#include "relvo/pathManager/tPathManager.h"
#include "simulator/switch/connections.h"

namespace nSimulator {
namespace {

constexpr tFailure kScanAction{kStatusNotSupported, simulatorUnit("tSwitch"), __LINE__};

// A relay as the relay-state model addresses it.
class tModelRelay {
 public:
  tModelRelay(tRelayState& model, u32 id, tStatus2& status)
      : model(model), bank(model.getBank(id, status)), index(model.getIndexInBank(id, status)) {}

  bool isClosed() const { return find() && find()->closed; }
  u32 getHolds() const { return find() ? find()->useCount : 0; }

  void set(bool closed, u32 holds) {
    tRelayStateData data;
    data.closed = closed;
    data.useCount = holds;
    model.restoreRelay(bank, index, data);
  }

 private:
  const tRelayStateData* find() const { return model.findRelay(bank, index); }

  tRelayState& model;
  u32 bank;
  u32 index;
};

}  // namespace

tSwitch::tSwitch(std::unique_ptr<tSwitchState> newState, tHardware& hardware, tBusPort& bus, const tGUID& device,
                 tStatus2& status)
    : hardware(hardware),
      bus(bus),
      state(std::move(newState)),
      initial(*state, status),
      blankMatrix(makeBlankMatrix(*state, status)) {
  hardware.reset(*state, device, status);
  bus.releaseAllAnalogBusLines(status);
}

tSwitchState& tSwitch::getState(tStatus2& status) {
  if (mustPutRoutesBack) {
    guarded(status, [&] { setRoutes(*state, blankMatrix, routesBefore, status); });
    mustPutRoutesBack = status.isFatal();
  }
  return *state;
}

std::unique_ptr<tSwitchState> tSwitch::copyInitialState(tStatus2& status) const {
  return std::make_unique<tSwitchState>(initial, status);
}

void tSwitch::operateTerminals(tTerminalActions& terminalActions, tStatus2& status) {
  hardware.getEncoder().getCommandExpandedTerminalActions(tAction::kNone, terminalActions, status);
  const tConnectionStateMatrix& matrix = getState(status).getConnectionStateMatrixRef(status);
  if (status.isFatal()) return;
  routesBefore = matrix.getPaths();

  // No other device may take a line that this request gives up while it can still fail.
  const std::lock_guard lock(bus.getBus());
  tAnalogBus::tHolds holdsBefore = bus.saveHolds();

  actions.clear();
  tPathManager::getRelayActions(terminalActions, actions, *state, bus, status);
  carryOutActions(state->getRelayStateRef(status).relayClosedCounting, status);
  if (status.isFatal()) {
    bus.restoreHolds(std::move(holdsBefore));
    mustPutRoutesBack = true;
  }
}

void tSwitch::operateRelays(tRelayActions relayActions, tStatus2& status) {
  actions = std::move(relayActions);
  carryOutActions(/*counted=*/0, status);
}

void tSwitch::disconnectAll(tStatus2& status) {
  auto next = std::make_unique<tSwitchState>(*state, status);
  if (status.isFatal()) return;
  setRoutes(*next, blankMatrix, initial.getConnectionStateMatrixRef(status).getPaths(), status);
  next->getRelayStateRef(status).assign(initial.getRelayStateRef(status), status);
  hardware.restore(*next, status);
  if (status.isFatal()) return;

  state = std::move(next);
  mustPutRoutesBack = false;
  bus.releaseAllAnalogBusLines(status);
}

tRelay* tSwitch::findRelay(const tName& name, tStatus2& status) {
  const u32 id = state->getRelayNamesAndIDRef(status).getRelayInformationRef(name, status).relayID;
  return status.isFatal() ? nullptr : hardware.findRelay(id);
}

bool tSwitch::relaysMatchModel(tStatus2& status) {
  for (const auto& [name, relay] : state->getRelayNamesAndIDRef(status).getMapRef(status)) {
    const tModelRelay modelled(state->getRelayStateRef(status), relay.relayID, status);
    if (modelled.isClosed() != hardware.findRelay(relay.relayID)->isClosed) return false;
  }
  return true;
}

void tSwitch::carryOutActions(u32 counted, tStatus2& status) {
  guarded(status, [&] { prepareActions(status); });
  if (status.isFatal()) return;
  hardware.operate(actions, *state, counted, status);
  if (status.isFatal()) takeBackMoves();
}

// Notes what is needed for taking the actions back, and lets a relay settle before it turns around. Without that wait
// an encoder would merge the two moves into one word, which moves the relay neither way, or only releases it: the
// relay would not end where the routes have it.
void tSwitch::prepareActions(tStatus2& status) {
  moves.clear();
  std::size_t firstUnsettled = 0;
  for (std::size_t i = 0; i < actions.size() && status.isNotFatal(); ++i) {
    switch (const tAction::tType type = actions[i].type) {
      case tAction::kSettle: firstUnsettled = moves.size(); break;
      case tAction::kDelay:
      case tAction::kSendTrigger:
      case tAction::kWaitForTrigger: return kScanAction.record(tDescription(), status);
      case tAction::kOpenRelay:
      case tAction::kCloseRelay: {
        const u32 id =
            state->getRelayNamesAndIDRef(status).getRelayInformationRef(actions[i].relayName, status).relayID;
        const bool close = type == tAction::kCloseRelay;
        const auto isOpposite = [&](const tMove& move) { return move.id == id && move.close != close; };
        if (std::any_of(moves.begin() + firstUnsettled, moves.end(), isOpposite)) {
          actions.emplace(actions.begin() + i++, tAction(tAction::kSettle));
          firstUnsettled = moves.size();
        }
        moves.push_back({id, close, tModelRelay(state->getRelayStateRef(status), id, status).getHolds()});
        break;
      }
      default: break;
    }
  }
}

// No word was executed, so the relays still show where the model was. That includes those that no action names, which
// some encoders move along.
void tSwitch::takeBackMoves() {
  tStatus2 status;
  tRelayState& model = state->getRelayStateRef(status);
  for (const tMove& move : moves) tModelRelay(model, move.id, status).set(false, move.holdsBefore);
  for (const auto& [name, relay] : state->getRelayNamesAndIDRef(status).getMapRef(status)) {
    tModelRelay modelled(model, relay.relayID, status);
    modelled.set(hardware.findRelay(relay.relayID)->isClosed, modelled.getHolds());
  }
}

}  // namespace nSimulator
