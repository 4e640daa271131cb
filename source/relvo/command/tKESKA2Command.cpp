// Immediate operations and transitions. Scanning is in tKESKA2CommandScanning.cpp.
#include "relvo/command/tKESKA2Command.h"

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/command/actionWalk.h"
#include "relvo/command/keska2Words.h"

REGISTER_CLASS(nRELVO100::tKESKA2Command)

namespace nRELVO100 {
namespace {

using namespace nKESKA2Words;

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tKESKA2Command)"};
constexpr tFailure kNoGroupForm{kStatusCannotHandle, kUnit, __LINE__};

constexpr u32 kModeRegister = 7;  // holds "hlselect" and "1wire"

}  // namespace

void tKESKA2Command::getImmediateCommands(u32, u32, u32, tSwitchState&, tCommandWords&, tStatus2& status) {
  kNoGroupForm.record(status);
}

u32 tKESKA2Command::getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32,
                                         tStatus2& status) {
  walkActions(actions, nullptr, words, status, [&](const tRelayAction& action) {
    if (action.type == tAction::kSettle) words.push_back(kLatch);
    if (action.type == tAction::kSendTrigger) words.push_back(kTriggerOut);
    if (!movesRelay(action)) return;
    const tRelayMove move = moveOf(action, state, status);
    // The model is updated first, and the bank's closed mask is then written whole. Two closes in
    // one bank give two writes, the second with both relays; nothing is folded together, and a
    // settle adds the latch.
    const u32 closed = applyMove(move, state.getRelayStateRef(status), status);
    if (status.isNotFatal()) words.push_back(registerWrite(move.bank(), closed));
  });
  return 0;
}

void tKESKA2Command::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition,
                                                      tSwitchStateTransitionOptimizationType, tStatus2& status) {
  guarded(status, [&] {
    const tRelayState& relays = state.getRelayStateRef(status);
    const auto stored = [&](u32 number) { return registerWrite(number, relays.getBankClosedMask(number, status)); };
    // Register 6 starts as zero and gets its stored value only after registers 0 to 3 have been
    // written and latched.
    words.push_back(registerWrite(6, 0));

    const bool oneWireClosed = relays.isRelayClosed(kOneWireRelay, state.getRelayNamesAndIDRef(status), status);
    const bool hlselectClosed = relays.isRelayClosed(kHLSelectRelay, state.getRelayNamesAndIDRef(status), status);
    // The comparison below means nothing if a lookup has failed. The write of register 6 stays in
    // the vector.
    if (status.isFatal()) return;
    // With both stored open, the first write closes "1wire" and the second opens it; with both
    // stored closed, the first leaves "hlselect" open and the second closes it. So just one of the
    // two differs between the writes. Where the stored states differ, one write is enough.
    if (oneWireClosed == hlselectClosed) {
      // The two reach their stored state by way of "hlselect" open and "1wire" closed.
      const tRelayMove openHLSelect{relayIDOf(kHLSelectRelay, state, status), false};
      const tRelayMove closeOneWire{relayIDOf(kOneWireRelay, state, status), true};
      // The moves are applied to the finished register word, so the other relays of the register
      // keep their stored state on the way.
      const u32 onTheWay = closeOneWire.appliedTo(openHLSelect.appliedTo(stored(kModeRegister)));
      words.insert(words.end(), {onTheWay, kLatch, stored(kModeRegister)});
    } else {
      words.insert(words.end(), {stored(kModeRegister), kLatch});
    }
    words.insert(words.end(), {stored(0), stored(1), stored(2), stored(3), kLatch});
    words.insert(words.end(), {stored(6), stored(4), stored(5), kLatch});
  });
}

}  // namespace nRELVO100
