/*
 * Encodes action lists, relay groups and transitions through a tCA2RelayWriter, which is given
 * both the words and the relay model. Lists run through tWalkWithRollback. For non-latching relays
 * it notes the earlier data of each moved relay and the positions of the relay words. When a close
 * exceeds the drive limit, it first restores the model and then edits the words until they lead
 * back to the state before the list.
 */
#include "relvo/command/tCA2Command.h"

#include <array>
#include <set>

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/command/tCA2Walk.h"

namespace nRELVO100 {
namespace {

using namespace nCAWords;

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tCA2Command)"};
constexpr tFailure kGroupOfCountedRelays{kStatusCannotHandle, kUnit, 373};

// Undoes the whole list when a close exceeds the drive limit.
class tWalkWithRollback final : public tCA2Walk {
 public:
  using tCA2Walk::tCA2Walk;

 private:
  struct tMovedRelay {
    tRelayMove back;
    tRelayStateData before;
  };

  void moveRelay(tRelayMove move, bool) override {
    // Latching relays are not checked against the drive limit here, so nothing is kept for undoing
    // them.
    if (mode.latching) {
      writer.addRelayCommand(move);
      return;
    }
    // Must come before the word is added, since that also moves the relay in the model.
    remember(move);
    const std::size_t position = writer.addRelayCommand(move);
    // Moves in a row may share one word, whose position is then already the last in the list.
    if (relayWords.empty() || relayWords.back() != position) relayWords.push_back(position);
    exceeded = exceedsDriveLimit(move);
    if (exceeded) rollBack();
  }

  void remember(tRelayMove move) {
    // Only the first move of a relay finds it as it was before the list; a second one would note a
    // state from within the list.
    if (!movedIDs.insert(move.id).second) return;
    const tRelayStateData* const held = state.getRelayStateRef(status).findRelay(move.bank(), move.index());
    const tRelayStateData before = held ? *held : tRelayStateData();
    // The move back closes the relay if its earlier data had it closed, and opens it otherwise.
    moved.push_back({{move.id, before.closed != 0}, before});
  }

  // For each bank, the last thing that the words say of each relay. Merging can make that differ from the model.
  std::array<u32, kCA2Banks> getCommandedFields() const {
    std::array<u32, kCA2Banks> fields;
    fields.fill(kKeepAll);
    for (const std::size_t position : relayWords) {
      const u32 word = words[position];
      u32& bank = fields[ca2BankOf(word)];
      // Positions are visited in the order they were noted, so a later word wins: a close of relay
      // 3 followed by a release leaves kFieldRelease. A relay that no word names stays at keep.
      for (const tRelayField field : {kFieldRelease, kFieldClose})
        bank = withFields(bank, relaysWith(word, field), field);
    }
    return fields;
  }

  void rollBack() {
    for (const auto& [back, before] : moved)
      state.getRelayStateRef(status).restoreRelay(back.bank(), back.index(), before);

    const auto commanded = getCommandedFields();
    for (const auto& [back, before] : moved) {
      const u32 field = fieldOf(commanded[back.bank() % kCA2Banks], back.index());
      const tRelayField wanted = back.close ? kFieldClose : kFieldRelease;
      // A relay that was open and is closed by the list has kFieldClose but wants kFieldRelease,
      // so it is rewritten. If the list had opened it again, the fields agree and the words stay.
      // A relay that no word moves needs nothing either.
      if (field == kFieldKeep || field == wanted) continue;

      // The field is replaced: merging a close into a release would leave the release.
      u32& word = writer.wordForBank(back.bank());
      word = withFields(word, back.mask(), wanted);
    }
  }

  std::vector<tMovedRelay> moved;  // in the order of their first moves
  std::set<u32> movedIDs;
  std::vector<std::size_t> relayWords;  // their positions, since a template word can look like one
};

}  // namespace

void tCA2Command::getImmediateCommands(u32 group, u32 mask, u32 values, tSwitchState& state, tCommandWords& words,
                                       tStatus2& status) {
  guarded(status, [&] {
    tRelayState& relays = state.getRelayStateRef(status);
    // Cleared before the test, so that a refused call does not leave the words of an earlier one.
    words.clear();
    if (relays.relayClosedCounting) return kGroupOfCountedRelays.record(status);
    tCA2RelayWriter writer(getTimingConstants(), {.latching = !state.getIsNonLatchingSwitchRef(status)}, words, relays,
                           status);
    forEachMoveInGroup(group, mask, values, [&](tRelayMove move) { writer.addRelayCommand(move); });
  });
}

u32 tCA2Command::getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state,
                                      u32 counted, tStatus2& status) {
  if (status.isFatal()) return 0;
  // An immediate list has no rows to count words for; the adaptor is there because both kinds of
  // list share one path.
  tActionTableSpecificationCommandAdaptor adaptor(nullptr, words);
  return getRelayActionsCommands(false, counted, actions, adaptor, words, state, status);
}

void tCA2Command::getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table,
                                      tCommandWords& words, tSwitchState& state, tStatus2& status) {
  if (status.isFatal()) return;
  tActionTableSpecificationCommandAdaptor adaptor(table, words);
  // A scan has no argument for counting closures, so the model's own setting decides.
  getRelayActionsCommands(true, state.getRelayStateRef(status).relayClosedCounting, actions, adaptor, words, state,
                          status);
}

void tCA2Command::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition,
                                                   tSwitchStateTransitionOptimizationType optimization,
                                                   tStatus2& status) {
  guarded(status, [&] {
    tRelayState& relays = state.getRelayStateRef(status);
    const bool latching = !state.getIsNonLatchingSwitchRef(status);
    const bool opensOneByOne = optimization == kOptimizationOpenThenClose;
    tCA2RelayWriter writer(getTimingConstants(), {.latching = latching}, words, relays, status);
    // The wait at the end of each pass lets the openings finish before the closings begin.
    const auto addPass = [&](tCA2RelayWriter::tPass pass) {
      for (const auto& bank : relays.getBanks()) writer.addBankCommand(bank.first, pass);
      addSettlingWaitCommand(state.getTimingInfoRef(status), words, status);
    };

    words.clear();
    // Latching relays get a reset word, or kOpStart when they are opened one by one. Non-latching
    // ones get kOpStart, or no first word at all when opened one by one. The driven state is
    // cleared along with either word, before the passes are written.
    if (latching || !opensOneByOne) {
      words.push_back(makeWord(latching && !opensOneByOne ? kOpResetLatching : kOpStart));
      relays.clearDriven(status);
    }
    if (opensOneByOne) addPass(tCA2RelayWriter::kOpenRelays);
    addPass(tCA2RelayWriter::kClosedRelays);
  });
}

u32 tCA2Command::getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2&) { return getTimingConstants().t2; }

u32 tCA2Command::getRelayActionsCommands(bool scanning, bool counted, const tRelayActions& actions,
                                         tActionTableSpecificationCommandAdaptor& adaptor, tCommandWords& words,
                                         tSwitchState& state, tStatus2& status) const {
  const bool latching = !state.getIsNonLatchingSwitchRef(status);
  // The walk lives for this call alone, so what it remembers for undoing covers this one list.
  return tWalkWithRollback(*this, {latching, scanning, counted}, words, state, status).run(actions, adaptor);
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tCA2Command)
