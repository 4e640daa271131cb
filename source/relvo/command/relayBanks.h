// What the encoders share about relays, and about the banks of eight in which most devices keep them.
#pragma once

#include "relvo/connectionState/tSwitchState.h"

namespace nRELVO100 {

inline bool movesRelay(const tAction& action) {
  return action.type == tAction::kOpenRelay || action.type == tAction::kCloseRelay;
}

// tRelayInformation::kNoRelayID after a failure.
inline u32 relayIDOf(const tName& name, const tSwitchState& state, tStatus2& status) {
  return state.getRelayNamesAndIDRef(status).getRelayInformationRef(name, status).relayID;
}

constexpr u32 bankOf(u32 relayID) { return relayID / 8; }
constexpr u32 bitInBank(u32 relayID) { return u32{1} << relayID % 8; }

inline u32 closedByteOf(u32 bank, const tSwitchState& state, tStatus2& status) {
  return state.getRelayStateRef(status).getBankClosedMask(bank, status) & 0xFF;
}

// Moves the relay in the model, uncounted, and gives the closed mask to write to its bank.
inline u32 setRelayInBank(u32 relayID, bool close, tSwitchState& state, tStatus2& status) {
  const u32 others = closedByteOf(bankOf(relayID), state, status) & ~bitInBank(relayID);
  const u32 closed = close ? others | bitInBank(relayID) : others;
  state.getRelayStateRef(status).setBank(bankOf(relayID), closed, status);
  return closed;
}

}  // namespace nRELVO100
