/*
 * Encodes relay actions for the KESK modules by updating the relay model and then writing the
 * module's complete state as one word. The action forms share writeActions and the transitions
 * share writeTransition; each class passes in a lambda that yields its state word. The 3447
 * encoder inherits this from the 3446 one and overrides just the two group code lookups. Since a
 * word holds the whole state, a transition needs no record of what was sent before.
 */
#include "relvo/command/tKESKA1Commands.h"

#include <array>
#include <bit>

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/command/actionWalk.h"

REGISTER_CLASS(nRELVO100::tKESKA13446Command)
REGISTER_CLASS(nRELVO100::tKESKA13447Command)
REGISTER_CLASS(nRELVO100::tKESKA13448Command)

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tKESKA1Commands)"};
constexpr tFailure kNoGroupForm{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNoScanning{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNotOneClosedRelay{kStatusCannotHandle, kUnit, __LINE__};

// Also tells a state word from the separator when appendState looks at the end of the vector.
constexpr u32 kStateMark = 0xFFFF0000;
constexpr u32 kSeparatorWord = 0;

constexpr u32 kRelaysPerGroup = 4;
constexpr u32 kLowGroup = 0x0F;
constexpr u32 kHighGroup = 0xF0;

// By the place of the closed relay in its group.
using tGroupCodes = std::array<u32, kRelaysPerGroup>;
// The high table is the low one reversed, here and for the 3447: place 0 is code 0 in the low
// group and 6 in the high group.
constexpr tGroupCodes k3446LowCodes{0, 1, 2, 6};
constexpr tGroupCodes k3446HighCodes{6, 2, 1, 0};
constexpr tGroupCodes k3447LowCodes{1, 2, 4, 8};
constexpr tGroupCodes k3447HighCodes{8, 4, 2, 1};

void lookUp(const tGroupCodes& codes, u32 nibble, u32& code, tStatus2& status) {
  // An empty group, or one with two closed relays, is refused before the index is formed;
  // countr_zero(0) would be 32, far past the four entries. On failure the caller's code is left as
  // it was.
  if (!std::has_single_bit(nibble) || nibble > kLowGroup) kNotOneClosedRelay.record(status);
  if (status.isNotFatal()) code = codes[std::countr_zero(nibble)];
}

u32 closedByteOf(u32 bank, const tSwitchState& state, tStatus2& status) {
  return state.getRelayStateRef(status).getBankClosedMask(bank, status) & 0xFF;
}

u32 stateWordOf3448(const tSwitchState& state, tStatus2& status) {
  const u32 closed = closedByteOf(0, state, status);
  // Relays 0 and 2 closed give 0x05, its complement 0xFA, and so the word 0xFFFFFA05.
  return kStateMark | (closed ^ 0xFF) << 8 | closed;
}

// Only the last of a run of states needs to reach the hardware.
void appendState(u32 word, tCommandWords& words, tStatus2& status) {
  if (status.isFatal()) return;
  // A separator ends the run, since its upper half is zero: two closes, a settle and a close leave
  // state, 0, state.
  if (!words.empty() && (words.back() & kStateMark) == kStateMark) words.pop_back();
  words.push_back(word);
}

// moveRelay updates the model for an open or a close, and gives the new state word.
void writeActions(const tRelayActions& actions, tCommandWords& words, tStatus2& status, auto moveRelay) {
  walkActions(actions, nullptr, words, status, [&](const tRelayAction& action) {
    if (action.type == tAction::kSettle) words.push_back(kSeparatorWord);
    // moveRelay runs for each move, even where its word is replaced by the next, because the model
    // must take every step.
    if (movesRelay(action)) appendState(moveRelay(action), words, status);
  });
}

void writeTransition(tCommandWords& words, tStatus2& status, auto stateWord) {
  guarded(status, [&] {
    // Cleared before the state is read, so a failure in reading it leaves the vector empty.
    words.clear();
    const u32 word = stateWord();
    if (status.isNotFatal()) words = {word, kSeparatorWord};
  });
}

}  // namespace

void tKESKA13446Command::getImmediateCommands(u32, u32, u32, tSwitchState&, tCommandWords&, tStatus2& status) {
  kNoGroupForm.record(status);
}

u32 tKESKA13446Command::getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state,
                                             u32, tStatus2& status) {
  writeActions(actions, words, status, [&](const tRelayAction& action) {
    if (action.type == tAction::kOpenRelay) {
      reportNotSupportedByDevice(state.getDeviceGUID(status), kComponent, kUnit.file, __LINE__, status);
    }
    const tRelayMove move = moveOf(action, state, status);
    const u32 group = move.index() < kRelaysPerGroup ? kLowGroup : kHighGroup;
    // Dropping the group's old relay keeps the one-closed-relay rule that lookUp checks. With 0x21
    // closed, closing relay 2 keeps 0x20 and adds 0x04, which gives 0x24.
    const u32 otherGroup = closedByteOf(move.bank(), state, status) & ~group;
    state.getRelayStateRef(status).setBank(move.bank(), otherGroup | move.mask(), status);
    return getStateWord(state, status);
  });
  return 0;
}

void tKESKA13446Command::getScanningCommands(const tRelayActions&, tActionTableSpecification*, tCommandWords&,
                                             tSwitchState&, tStatus2& status) {
  kNoScanning.record(status);
}

void tKESKA13446Command::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state,
                                                          tSwitchStateTransition,
                                                          tSwitchStateTransitionOptimizationType, tStatus2& status) {
  writeTransition(words, status, [&] { return getStateWord(state, status); });
}

// Encodes all four groups whichever one has moved, so a group without a closed relay makes the
// call fail even when the action was in another group.
u32 tKESKA13446Command::getStateWord(const tSwitchState& state, tStatus2& status) {
  u32 word = kStateMark;
  for (const u32 bank : {0, 1}) {
    const u32 closed = closedByteOf(bank, state, status);
    u32 low = 0;
    u32 high = 0;
    getLowGroupCode(closed & kLowGroup, low, status);
    getHighGroupCode(closed >> kRelaysPerGroup, high, status);
    // On a 3446, relays 0 and 4 of bank 0 give codes 0 and 6, so the byte 0x60; relays 3 and 7 of
    // bank 1 give 6 and 0, so the byte 0x06 and the word 0xFFFF0660.
    word |= (high << 4 | low) << 8 * bank;
  }
  return word;
}

void tKESKA13446Command::getLowGroupCode(u32 nibble, u32& code, tStatus2& status) {
  lookUp(k3446LowCodes, nibble, code, status);
}

void tKESKA13446Command::getHighGroupCode(u32 nibble, u32& code, tStatus2& status) {
  lookUp(k3446HighCodes, nibble, code, status);
}

void tKESKA13447Command::getLowGroupCode(u32 nibble, u32& code, tStatus2& status) {
  lookUp(k3447LowCodes, nibble, code, status);
}

void tKESKA13447Command::getHighGroupCode(u32 nibble, u32& code, tStatus2& status) {
  lookUp(k3447HighCodes, nibble, code, status);
}

void tKESKA13448Command::getImmediateCommands(u32 group, u32 mask, u32 values, tSwitchState& state,
                                              tCommandWords& words, tStatus2& status) {
  guarded(status, [&] {
    // Without this, appendState could replace a state word left from an earlier call. No separator
    // is written here, so at most one word results, however many relays move.
    words.clear();
    forEachMoveInGroup(group, mask, values, [&](tRelayMove move) {
      applyMove(move, state.getRelayStateRef(status), status);
      appendState(stateWordOf3448(state, status), words, status);
    });
  });
}

u32 tKESKA13448Command::getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state,
                                             u32, tStatus2& status) {
  writeActions(actions, words, status, [&](const tRelayAction& action) {
    applyMove(moveOf(action, state, status), state.getRelayStateRef(status), status);
    return stateWordOf3448(state, status);
  });
  return 0;
}

void tKESKA13448Command::getScanningCommands(const tRelayActions&, tActionTableSpecification*, tCommandWords&,
                                             tSwitchState&, tStatus2& status) {
  kNoScanning.record(status);
}

void tKESKA13448Command::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state,
                                                          tSwitchStateTransition,
                                                          tSwitchStateTransitionOptimizationType, tStatus2& status) {
  writeTransition(words, status, [&] { return stateWordOf3448(state, status); });
}

}  // namespace nRELVO100
