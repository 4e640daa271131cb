/*
 * Turns relay actions, or the whole relay state, into pairs of a mask word and a data word. The
 * action form gathers moves into one pair until a settle action or the end of the list closes it,
 * and applies each move to the switch state on the way. The transition form puts the banks of the
 * state into a single pair. Both leave the polarity of the data bits to four virtual methods,
 * which t3427RCommand overrides with the inverse logic.
 */
#include "relvo/command/t342XCommand.h"

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/command/actionWalk.h"

REGISTER_CLASS(nRELVO100::t342XCommand)
REGISTER_CLASS(nRELVO100::t3427RCommand)

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\t342XCommand)"};
constexpr tFailure kNoGroupForm{kStatusCannotHandle, kUnit, __LINE__};

constexpr u32 bitOf(u32 id) { return u32{1} << id % 32; }
// The shift count is 8 * byte % 32, so bits 0x05 in byte 1 give 0x0500, and byte 4 falls on byte 0
// again.
constexpr u32 inByte(u32 byte, u32 bits) { return bits << 8 * byte % 32; }

}  // namespace

void t342XCommand::getImmediateCommands(u32, u32, u32, tSwitchState&, tCommandWords&, tStatus2& status) {
  kNoGroupForm.record(status);
}

u32 t342XCommand::getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32,
                                       tStatus2& status) {
  guarded(status, [&] {
    u32 mask = 0;
    u32 data = 0;
    initWord(data, status);
    words.clear();
    for (const tRelayAction& action : actions) {
      if (action.type == tAction::kSettle) {
        // Closing relay 3 and opening relay 5 before this gives mask 0x28 and data 0x08. A settle
        // with no moves before it still adds a pair, with mask 0.
        words.insert(words.end(), {mask, data});
        // Zero on the 3427R as well: the mask keeps the hardware from the bits that no action sets.
        mask = data = 0;
      } else if (movesRelay(action)) {
        const auto [id, close] = moveOf(action, state, status);
        // The id of an unknown relay is meaningless, so it must not reach the mask or the model.
        if (status.isFatal()) break;
        // A relay moved twice before a settle has one mask bit, and its last move decides the data
        // bit.
        mask |= bitOf(id);
        close ? setBit(id, data, status) : clearBit(id, data, status);
        tRelayState& relays = state.getRelayStateRef(status);
        relays.setRelay(relays.getBank(id, status), relays.getIndexInBank(id, status), close, 0, status);
        if (status.isFatal()) break;
      }
    }
    if (mask != 0) words.insert(words.end(), {mask, data});
  });
  return 0;
}

void t342XCommand::getScanningCommands(const tRelayActions&, tActionTableSpecification*, tCommandWords&, tSwitchState&,
                                       tStatus2&) {}

// The transition and optimization arguments have no effect: the pair describes the state as the
// model holds it now.
void t342XCommand::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition,
                                                    tSwitchStateTransitionOptimizationType, tStatus2& status) {
  guarded(status, [&] {
    u32 mask = 0;
    u32 data = 0;
    initWord(data, status);
    words.clear();
    // The banks that are present take the bytes in turn, whatever their numbers.
    u32 byte = 0;
    for (const auto& [number, bank] : state.getRelayStateRef(status).getBanks()) {
      setBankByte(bank.getClosedMask(status), byte, data, status);
      // The byte number advances only after both words have used it; two banks end with mask
      // 0xFFFF.
      mask |= inByte(byte++, 0xFF);
    }
    words.insert(words.end(), {mask, data});
  });
}

void t342XCommand::initWord(u32& word, tStatus2&) { word = 0; }
void t342XCommand::setBit(u32 id, u32& word, tStatus2&) { word |= bitOf(id); }
void t342XCommand::clearBit(u32 id, u32& word, tStatus2&) { word &= ~bitOf(id); }
// Only adds closed relays, so it relies on initWord having marked the whole byte open.
void t342XCommand::setBankByte(u32 closedMask, u32 byte, u32& word, tStatus2&) { word |= inByte(byte, closedMask); }

void t3427RCommand::initWord(u32& word, tStatus2&) { word = 0xFFFFFFFF; }
void t3427RCommand::setBit(u32 id, u32& word, tStatus2&) { word &= ~bitOf(id); }
void t3427RCommand::clearBit(u32 id, u32& word, tStatus2&) { word |= bitOf(id); }
// Closed relays 0x05 in byte 1 turn 0xFFFFFFFF into 0xFFFFFAFF.
void t3427RCommand::setBankByte(u32 closedMask, u32 byte, u32& word, tStatus2&) { word &= ~inByte(byte, closedMask); }

}  // namespace nRELVO100
