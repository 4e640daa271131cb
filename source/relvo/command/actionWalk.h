// What the encoders do alike.
#pragma once

#include "relvo/command/tActionTableSpecificationCommandAdaptor.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/hwPrimitives/tRegisterBasedRelayState.h"

namespace nRELVO100 {

// An open or a close of one relay. Its bank is one of eight relays, as on every device but a Brannet one.
struct tRelayMove {
  u32 id;
  bool close;

  u32 bank() const { return id / tRegisterBasedRelayState::kRelaysPerBank; }
  u32 index() const { return id % tRegisterBasedRelayState::kRelaysPerBank; }
  u32 mask() const { return 1u << index(); }

  // The closed relays of the bank after this move.
  u32 appliedTo(u32 closedMask) const { return close ? closedMask | mask() : closedMask & ~mask(); }
};

inline bool movesRelay(const tAction& action) {
  return action.type == tAction::kOpenRelay || action.type == tAction::kCloseRelay;
}

// tRelayInformation::kNoRelayID after a failure.
inline u32 relayIDOf(const tName& name, const tSwitchState& state, tStatus2& status) {
  return state.getRelayNamesAndIDRef(status).getRelayInformationRef(name, status).relayID;
}

// Meaningless when the relay is unknown, which the status then says.
inline tRelayMove moveOf(const tRelayAction& action, const tSwitchState& state, tStatus2& status) {
  return {relayIDOf(action.relayName, state, status), action.type == tAction::kCloseRelay};
}

// Makes the move in the model, uncounted, and gives the closed mask to write to its bank.
inline u32 applyMove(tRelayMove move, tRelayState& relays, tStatus2& status) {
  const u32 closed = move.appliedTo(relays.getBankClosedMask(move.bank(), status));
  relays.setBank(move.bank(), closed, status);
  return closed;
}

// The moves that a write to a group of 32 relays stands for, in ascending order.
template <typename tVisit>
void forEachMoveInGroup(u32 group, u32 mask, u32 values, tVisit visit) {
  constexpr u32 kRelaysInGroup = 32;
  for (u32 i = 0; i < kRelaysInGroup; ++i) {
    if (mask >> i & 1) visit(tRelayMove{group * kRelaysInGroup + i, (values >> i & 1) != 0});
  }
}

// Replaces the words with those that `encode` writes for each action, up to the first failure.
template <typename tEncode>
void walkActions(const tRelayActions& actions, tActionTableSpecification* table, tCommandWords& words, tStatus2& status,
                 tEncode encode) {
  guarded(status, [&] {
    words.clear();
    tActionTableSpecificationCommandAdaptor adaptor(table, words);
    for (auto action = actions.begin(); action != actions.end() && status.isNotFatal(); ++action) {
      encode(*action);
      adaptor.relayActionDone(status);
    }
  });
}

}  // namespace nRELVO100
