/*
 * Encodes action lists and state transitions for hardware whose relay word states a whole bank.
 * Immediate and scanning lists take the same path: walkActions hands each action to
 * addActionCommands, and a relay move is worked into the bank's mask from the model, written as a
 * word and stored back. A transition reads the model and writes it out in one or two passes.
 */
#include "relvo/command/tCA1Command.h"

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/command/actionWalk.h"
#include "relvo/command/caWords.h"

namespace nRELVO100 {
namespace {

using namespace nCAWords;

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tCA1Command)"};
constexpr tFailure kNoRelayGroups{kStatusCannotHandle, kUnit, 134};

u32 bankWord(u32 bank, u32 toClose, u32 toOpen) {
  // The word of the mask bank takes just the relays to close, and toOpen is ignored. Other banks
  // carry both sets, in separate fields.
  if (bank == kOpCA1MaskBank) return makeWord(bank, toClose);
  return makeWord(bank, withFields(withFields(0, toClose, kFieldClose), toOpen, kFieldPulseOpen));
}

void addRelayCommand(tRelayMove move, tCommandWords& words, tRelayState& relays, tStatus2& status) {
  if (status.isFatal()) return;
  // With relays 0-2 present and 0 and 2 closed (101), opening relay 0 gives closed = 100 and, as
  // relays to open, 111 & ~100 = 011. The moved relay is added to the present ones, so that
  // opening a relay new to the bank still names it.
  const u32 closed = move.appliedTo(relays.getBankClosedMask(move.bank(), status));
  const u32 present = relays.getBankPresentMask(move.bank(), status) | move.mask();
  const u32 word = bankWord(move.bank(), closed, present & ~closed);

  // Each word states its whole bank, so of two in a row only the later one counts.
  u32* const earlier = mergeCandidate(words);
  if (earlier && operationOf(*earlier) == operationOf(word)) {
    *earlier = word;
  } else {
    words.push_back(word);
  }
  // The next move in this bank starts from this mask; without the store, its word would undo this
  // move.
  relays.setBank(move.bank(), closed, status);
}

}  // namespace

tCA1Command::tCA1Command() : tCommonCA1And2And3Command({24, 4000, 416}, 0x23000000) {}

void tCA1Command::getImmediateCommands(u32, u32, u32, tSwitchState&, tCommandWords&, tStatus2& status) {
  kNoRelayGroups.record(status);
}

u32 tCA1Command::getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32,
                                      tStatus2& status) {
  // The qualified name selects this class's encoder even if a derived class overrides it. An
  // immediate list has no rows, hence no table.
  tCA1Command::getScanningCommands(actions, nullptr, words, state, status);
  return 0;
}

void tCA1Command::getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table,
                                      tCommandWords& words, tSwitchState& state, tStatus2& status) {
  walkActions(actions, table, words, status,
              [&](const tRelayAction& action) { addActionCommands(action, words, state, status); });
}

void tCA1Command::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition,
                                                   tSwitchStateTransitionOptimizationType optimization,
                                                   tStatus2& status) {
  guarded(status, [&] {
    const tTimingInfo& timing = state.getTimingInfoRef(status);
    const tRelayBankStateMap& banks = state.getRelayStateRef(status).getBanks();
    words.clear();
    if (optimization == kOptimizationOpenThenClose) {
      for (const auto& [number, bank] : banks) {
        const u32 closed = bank.getClosedMask(status);
        if (number == kOpCA1MaskBank) {
          // Words written so far must settle before the mask bank changes. That bank is finished
          // here, and the closing pass below leaves it out.
          addSettlingWaitCommand(timing, words, status);
          addWord(bankWord(number, closed, 0), words, status);
        } else {
          // A bank with 111 present and 101 closed opens 010 here and closes 101 in the later
          // pass.
          addWord(bankWord(number, 0, bank.getPresentMask(status) & ~closed), words, status);
        }
      }
    } else {
      // One reset word takes the place of the opening pass.
      addWord(makeWord(kOpResetLatching), words, status);
    }
    for (const auto& [number, bank] : banks) {
      if (number != kOpCA1MaskBank) addWord(bankWord(number, bank.getClosedMask(status), 0), words, status);
    }
    addSettlingWaitCommand(timing, words, status);
  });
}

u32 tCA1Command::getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2&) { return getTimingConstants().t1; }

void tCA1Command::addActionCommands(const tRelayAction& action, tCommandWords& words, tSwitchState& state,
                                    tStatus2& status) const {
  const tTimingInfo& timing = state.getTimingInfoRef(status);
  switch (action.type) {
    case tAction::kSettle: return addSettlingWaitCommand(timing, words, status);
    case tAction::kDelay:
      return addDelayCommands(timing, action, words, getCommandConstants().templateWord, false, status);
    case tAction::kSendTrigger:
      // The trigger must not go out while relays still move, so the wait is added even when the
      // list has no settle before it.
      addSettlingWaitCommand(timing, words, status);
      return addTriggerOutCommand(action, words, status);
    case tAction::kWaitForTrigger: return addWaitForTriggerCommand(action, words, status);
    case tAction::kOpenRelay:
    case tAction::kCloseRelay:
      return addRelayCommand(moveOf(action, state, status), words, state.getRelayStateRef(status), status);
    // A no-settle, for one, adds no word.
    default: return;
  }
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tCA1Command)
