/*
 * Encodes relay moves and action lists as bank words, flags and control words, keeping the
 * relay-state model of the switch state in step. Moves build on that model, so each sees the
 * closures that earlier ones left behind. Settling and triggers become flags on the last word
 * where possible, and such flags also stop later moves from being merged into earlier words.
 */
#include "relvo/command/tPXIA1Command.h"

#include <algorithm>

#include "platform/objects/registration.h"
#include "relvo/command/actionWalk.h"
#include "relvo/command/pxia1Words.h"

namespace nRELVO100 {
namespace {

using namespace nPXIA1Words;

// Sets the flag in the last word if that has room for it.
void addFlag(tFlag flag, tCommandWords& words) {
  // A word can state a flag just once, so a repeat needs another word. After a relay word, a
  // settle and then a send-trigger give the relay word with the strobe, followed by a flags-only
  // word with both strobe and trigger.
  if (words.empty() || !canCarryFlags(words.back()) || (words.back() & flag)) words.push_back(makeWord(kCodeFlagsOnly));
  words.back() |= flag;
}

void addRelayCommand(tRelayMove move, tCommandWords& words, tRelayState& relays, tStatus2& status) {
  if (status.isFatal()) return;
  const u32 closed = move.appliedTo(relays.getBankClosedMask(move.bank(), status));
  const u32 word = makeWord(move.bank(), closed);

  // A word supersedes an earlier one for its bank, unless a flag or a control word has come since.
  const auto isBarrier = [](u32 other) { return !isRelayWord(other) || (other & (kFlagStrobe | kFlagTrigger)); };
  const auto earlier = std::find_if(words.rbegin(), words.rend(), [&](u32 other) {
    return isBarrier(other) || bankCodeOf(other) == bankCodeOf(word);
  });
  // Closing relays in banks 0, 1 and 0 again with no flag between gives two words: the third move
  // overwrites the first word, and its mask includes the earlier closure.
  if (earlier == words.rend() || isBarrier(*earlier)) {
    words.push_back(word);
  } else {
    *earlier = word;
  }
  relays.setBank(move.bank(), closed, status);
}

void addActionCommands(const tRelayAction& action, tCommandWords& words, tSwitchState& state, tStatus2& status) {
  switch (action.type) {
    case tAction::kSettle: return addFlag(kFlagStrobe, words);
    case tAction::kDelay:
      addFlag(kFlagStrobe, words);
      return state.getTimingInfoRef(status).setAdvCompleteDelay(action.delay, status);
    case tAction::kSendTrigger: addFlag(kFlagStrobe, words); return addFlag(kFlagTrigger, words);
    case tAction::kWaitForTrigger: return words.push_back(makeWord(kCodeWaitForTrigger));
    case tAction::kOpenRelay:
    case tAction::kCloseRelay:
      return addRelayCommand(moveOf(action, state, status), words, state.getRelayStateRef(status), status);
    default: return;
  }
}

}  // namespace

void tPXIA1Command::getImmediateCommands(u32 group, u32 mask, u32 values, tSwitchState& state, tCommandWords& words,
                                         tStatus2& status) {
  guarded(status, [&] {
    words.clear();
    forEachMoveInGroup(group, mask, values,
                       [&](tRelayMove move) { addRelayCommand(move, words, state.getRelayStateRef(status), status); });
  });
}

u32 tPXIA1Command::getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32,
                                        tStatus2& status) {
  // The qualified name bypasses virtual dispatch, so an override of getScanningCommands in a
  // derived class does not change this path.
  tPXIA1Command::getScanningCommands(actions, nullptr, words, state, status);
  return 0;
}

void tPXIA1Command::getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table,
                                        tCommandWords& words, tSwitchState& state, tStatus2& status) {
  walkActions(actions, table, words, status,
              [&](const tRelayAction& action) { addActionCommands(action, words, state, status); });
}

void tPXIA1Command::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition,
                                                     tSwitchStateTransitionOptimizationType, tStatus2& status) {
  guarded(status, [&] {
    const tRelayBankStateMap& banks = state.getRelayStateRef(status).getBanks();
    words.clear();
    // The model is only read here, so words are pushed directly rather than through
    // addRelayCommand, which would update it. Banks 0 and 3 give four words, with strobes on the
    // second and fourth; with no banks, the result is two flags-only words.
    for (const auto& [number, bank] : banks) words.push_back(makeWord(number));
    addFlag(kFlagStrobe, words);
    for (const auto& [number, bank] : banks) words.push_back(makeWord(number, bank.getClosedMask(status)));
    addFlag(kFlagStrobe, words);
  });
}

u32 tPXIA1Command::getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2&) { return 0; }

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tPXIA1Command)
