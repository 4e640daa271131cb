/*
 * Turns a list of relay actions into command words, with virtual steps for what the encoder
 * families do differently. run clears the words and hands the actions in order to encode, which
 * passes moves to moveRelay and asks the encoder for waits, delays and trigger words. The flags
 * waited and settled carry over between actions and decide on power-downs and on what a delay is
 * told. run resets neither them nor exceeded, so a walk serves one list.
 */
#include "relvo/command/tCA2Walk.h"

namespace nRELVO100 {

tCA2Walk::tCA2Walk(const tCA2Command& encoder, tCA2RelayWriter::tMode mode, tCommandWords& words, tSwitchState& state,
                   tStatus2& status)
    : encoder(encoder),
      writer(encoder.getTimingConstants(), mode, words, state.getRelayStateRef(status), status),
      words(words),
      state(state),
      status(status) {}

bool tCA2Walk::run(const tRelayActions& actions, tActionTableSpecificationCommandAdaptor& adaptor) {
  words.clear();
  guarded(status, [&] {
    for (std::size_t i = 0; i < actions.size() && status.isNotFatal() && !exceeded; ++i) {
      encode(actions[i], i + 1 < actions.size() && actions[i + 1].type == tAction::kSettle);
      adaptor.relayActionDone(status);
    }
  });
  return exceeded;
}

void tCA2Walk::encode(const tRelayAction& action, bool settleFollows) {
  switch (action.type) {
    case tAction::kSettle:
      addSettlingWait();
      waited = settled = true;
      if (mode.latching) powerDownAfterSettling();
      break;
    case tAction::kDelay:
      // settled is passed as the earlier actions left it. It is set before powerDown is called,
      // because powerDown may clear it again.
      encoder.addDelayCommands(state.getTimingInfoRef(status), action, words,
                               encoder.getCommandConstants().templateWord, settled, status);
      waited = settled = true;
      if (mode.latching && mode.scanning) powerDown();
      break;
    case tAction::kSendTrigger:
      addSettlingWait();
      encoder.addTriggerOutCommand(action, words, status);
      waited = settled = true;
      break;
    case tAction::kWaitForTrigger:
      encoder.addWaitForTriggerCommand(action, words, status);
      if (mode.latching && waited) powerDown();
      break;
    case tAction::kOpenRelay:
    case tAction::kCloseRelay:
      if (const tRelayMove move = moveOf(action, state, status); status.isNotFatal()) moveRelay(move, settleFollows);
      waited = settled = false;
      break;
    default: break;
  }
}

// A scanning power-down clears settled, which the next delay is told. In immediate mode a second
// wait follows the power-down, and settled stays true because powerDown is bypassed.
void tCA2Walk::powerDownAfterSettling() {
  if (mode.scanning) {
    powerDown();
  } else if (state.getPwrDownLatchRelaysAfterSettling(status)) {
    addPowerDownWord();
    addSettlingWait();
  }
}

void tCA2Walk::powerDown() {
  addPowerDownWord();
  settled = false;
}

void tCA2Walk::addSettlingWait() { encoder.addSettlingWaitCommand(state.getTimingInfoRef(status), words, status); }

void tCA2Walk::addPowerDownWord() { encoder.addWord(nCAWords::makeWord(nCAWords::kOpPowerDown), words, status); }

// Reads the closed count from the model, so the move must have been written first. The limit
// itself is allowed: with a limit of 24, the close that makes 25 exceeds it.
bool tCA2Walk::exceedsDriveLimit(tRelayMove move) const {
  if (mode.latching || !move.close || status.isFatal()) return false;
  const i32 limit = state.getRelayDriveLimitOverrideRef(status);
  if (limit == tSwitchState::kNoDriveLimit) return false;
  return state.getRelayStateRef(status).getClosedCount() > (limit == tSwitchState::kDefaultDriveLimit
                                                                ? encoder.getTimingConstants().maxRelaysPerGroup
                                                                : static_cast<u32>(limit));
}

}  // namespace nRELVO100
