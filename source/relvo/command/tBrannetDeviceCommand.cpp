/*
 * Encodes relay actions and whole-state transitions into words that the card interface supplies.
 * Each call makes a tCardWriter, which walks the actions, moves the relays in the state model and
 * appends the matching words until the status holds a failure. Non-latching relays of one bank
 * share a word, and an apply word follows at the next settle or at the end; latching relays are
 * pulsed one by one. The type of the last action outlives the call, because a settle at the start
 * of the next list depends on it.
 */
#include "relvo/command/tBrannetDeviceCommand.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <utility>

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/caps/tBrannetCapabilitiesManager.h"
#include "relvo/command/actionWalk.h"
#include "relvo/hwPrimitives/tBrannetRelayState.h"

REGISTER_CLASS(nRELVO100::tBrannetDeviceCommand)

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tBrannetDeviceCommand)"};
constexpr tFailure kNoCardInterface{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kUnknownActionType{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNoTypicalTime{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNumericDriveLimit{kStatusValueOutOfRange, kUnit, __LINE__};

constexpr u32 kRelaysPerCardBank = tBrannetRelayState::kRelaysPerBank;
constexpr u32 kBanksPerCard = 256;
constexpr u32 kPlaceBitsOfID = 0x7FFF;
constexpr u32 kCoilReleaseTime = 50;

using enum iBrannetCardInterface::tRelayCode;
using tRelayCode = iBrannetCardInterface::tRelayCode;
using tRelayCodes = std::array<tRelayCode, kRelaysPerCardBank>;
using tActions = std::span<const tRelayAction>;

constexpr tRelayCodes kAllUnchanged{kUnchanged, kUnchanged, kUnchanged, kUnchanged};
constexpr tRelayCodes kAllReleased{kReleaseCoil, kReleaseCoil, kReleaseCoil, kReleaseCoil};

constexpr tRelayCodes only(u32 index, tRelayCode code) {
  tRelayCodes codes = kAllUnchanged;
  codes[index] = code;
  return codes;
}

struct tBankPlace {
  // From the bank's number in the relay-state model.
  static tBankPlace ofKey(u32 key) { return {key / kBanksPerCard + 1, key % kBanksPerCard}; }
  // Id 1030 gives key 1030 / 4 = 257, hence card 257 / 256 + 1 = 2 and bank 257 % 256 = 1; within
  // the bank it is relay 1030 % 4 = 2. Bits above bit 14 do not count.
  static tBankPlace ofRelay(u32 id) { return ofKey((id & kPlaceBitsOfID) / kRelaysPerCardBank); }

  bool operator==(const tBankPlace&) const = default;

  u32 card;
  u32 bank;
};

// The caller passes its own line, so that the report names the branch that refused and not this
// helper.
void refuse(tSwitchState& state, u32 line, tStatus2& status) {
  reportNotSupportedByDevice(state.getDeviceGUID(status), kComponent, kUnit.file, line, status);
}

// One encoding call. After a failure it asks the cards for nothing more.
class tCardWriter {
 public:
  tCardWriter(iBrannetCardInterface& cards, tSwitchState& state, tCommandWords& words, tStatus2& status)
      : cards(cards), state(state), relays(state.getRelayStateRef(status)), words(words), status(status) {}

  // True when the walk ended at a drive load that was not accepted.
  bool writeActions(tActions actions, u32 counted, tAction::tType& lastType) {
    bool refused = false;
    while (!actions.empty() && !refused && status.isNotFatal()) {
      const tAction::tType type = actions.front().type;
      std::size_t taken = 1;
      switch (type) {
        case tAction::kOpenRelay:
        case tAction::kCloseRelay:
          // For a run of several actions this is the type of the first one. That is enough, since
          // open and close have different waits only for latching relays, whose runs hold a single
          // action.
          lastType = type;
          taken = lengthOfGroup(actions);
          refused = writeGroup(actions.first(taken), counted);
          // The apply word is put off so that several runs can share it: closes on two banks and
          // then a settle give two bank words, one apply word and the settle word. Pulses bring
          // their own apply words.
          applyPending = !latching;
          break;
        case tAction::kSettle:
          // The relay words must take effect before the wait starts. Storing kSettle as the last
          // type makes a second settle in a row add nothing.
          applyIfPending();
          settleAfter(std::exchange(lastType, type));
          break;
        case tAction::kNoSettle: break;
        case tAction::kDelay:
        case tAction::kSendTrigger:
        case tAction::kWaitForTrigger: refuse(state, __LINE__, status); break;
        default: kUnknownActionType.record(status);
      }
      actions = actions.subspan(taken);
    }
    // A list that does not end with a settle still needs its last relay words applied.
    applyIfPending();
    return refused;
  }

  // Writes out the state that the model holds. Latching coils are first all released and given
  // time to rest, then each relay is pulsed; non-latching banks take one word each and share the
  // apply word at the end.
  void writeTransition() {
    if (latching) {
      for (const auto& bank : relays.getBanks()) writeBank(tBankPlace::ofKey(bank.first), kAllReleased);
      apply();
      delay(kCoilReleaseTime);
    }

    // A card may have many banks, but its load is to be set once.
    std::set<u32> cardsWritten;
    for (const auto& [key, bank] : relays.getBanks()) {
      const tBankPlace place = tBankPlace::ofKey(key);
      cardsWritten.insert(place.card);
      tRelayCodes codes = kAllUnchanged;
      for (const auto& [index, relay] : bank.relays) {
        // A bank word has room for four relays, so a higher index in the model is passed over.
        if (index < codes.size()) codes[index] = codeFor(relay.closed);
      }
      latching ? pulse(place, codes, kOppositeFirst) : writeBank(place, codes);
    }

    // Each card is given the load of the whole device, and a refusal changes nothing.
    for (const u32 card : cardsWritten) {
      if (latching || status.isFatal()) break;
      // After the clear, counting from 0 reports all closed relays and not a difference. With none
      // closed, the clear is all that is sent.
      cards.clearLoad(card, 0, status);
      isLoadRefused(card, 0);
    }
    apply();
  }

 private:
  enum tPulse { kDirect, kOppositeFirst };

  // A relay's data from before a move, held by value so that later moves cannot change it.
  struct tEarlierRelay {
    u32 bank;
    u32 index;
    tRelayStateData data;
  };

  // A non-latching relay opens when its coil is released; a latching one has to be driven to open.
  tRelayCode codeFor(bool closed) const { return closed ? kClose : latching ? kOpen : kReleaseCoil; }

  // One word sets all the non-latching relays of a bank; latching ones are pulsed one at a time.
  std::size_t lengthOfGroup(tActions actions) {
    if (latching) return 1;
    const tBankPlace place = placeOf(actions.front());
    const auto joins = [&](const tRelayAction& action) {
      return action.type == tAction::kNoSettle || (movesRelay(action) && placeOf(action) == place);
    };
    // The front action is an open or a close, so the search starts after it. Close on bank 0,
    // no-settle, open on bank 0, close on bank 1 gives a length of 3. The no-settle is taken along
    // and later skipped by writeGroup.
    return std::find_if_not(actions.begin() + 1, actions.end(), joins) - actions.begin();
  }

  tBankPlace placeOf(const tRelayAction& action) {
    return tBankPlace::ofRelay(relayIDOf(action.relayName, state, status));
  }

  // True when its drive load was not accepted.
  bool writeGroup(tActions group, u32 counted) {
    // Must be read before the moves, because the load that the card is told of is the difference
    // between this count and the one after them.
    const u32 closedBefore = relays.getClosedCount();
    std::vector<tEarlierRelay> earlier;
    earlier.reserve(group.size());
    tRelayCodes codes = kAllUnchanged;
    bool moved = false;
    for (const tRelayAction& action : group) {
      if (!movesRelay(action)) continue;
      const u32 id = relayIDOf(action.relayName, state, status);
      const u32 bank = relays.getBank(id, status);
      const u32 index = relays.getIndexInBank(id, status);
      const tRelayStateData* const relay = relays.findRelay(bank, index);
      // The copy has to be made before setRelay, which changes the data behind this pointer. The
      // pointer is read again below for the state after the move.
      if (relay) earlier.push_back({bank, index, *relay});

      const bool close = action.type == tAction::kCloseRelay;
      // The operator does not short-circuit, so setRelay runs for all moves of the run, also after
      // one that has already changed something.
      moved |= relays.setRelay(bank, index, close, counted, status) != 0;
      // A relay that other counted closures still hold must not drop when its neighbour's word is written.
      codes[id % kRelaysPerCardBank] = codeFor(relay ? relay->closed : close);
    }
    // A run that changes no relay needs no word and leaves the load as it was.
    if (!moved || status.isFatal()) return false;

    const tBankPlace place = placeOf(group.front());
    const std::size_t wordsBefore = words.size();
    latching ? pulse(place, codes, kDirect) : writeBank(place, codes);

    const i32 driveLimit = state.getRelayDriveLimitOverrideRef(status);
    // Without a limit the card is not told of the new load, so it cannot refuse it.
    if (driveLimit == tSwitchState::kNoDriveLimit) return false;
    if (driveLimit != tSwitchState::kDefaultDriveLimit) {
      kNumericDriveLimit.record(status);
      return true;
    }
    if (latching || !isLoadRefused(place.card, closedBefore)) return false;

    // What the words do is what the model has: the group's word goes with its moves.
    for (auto relay = earlier.rbegin(); relay != earlier.rend() && status.isNotFatal(); ++relay) {
      // Going backwards matters when a relay moves twice in one run: its oldest copy is put back
      // last.
      relays.restoreRelay(relay->bank, relay->index, relay->data);
    }
    words.resize(wordsBefore);
    return true;
  }

  // Tells the card how the number of closed relays has changed.
  bool isLoadRefused(u32 card, u32 closedBefore) {
    if (status.isFatal()) return false;
    const tBrannetCapabilities* const model =
        tBrannetCapabilitiesManager::getCapabilities(cards.getProductID(status), status);
    const u32 closedNow = relays.getClosedCount();
    // Without capabilities, or with an unchanged count, no load is sent and the answer is "not
    // refused".
    if (!model || closedNow == closedBefore) return false;
    const u32 amount = model->amountPerClosedRelay;
    // Going from 3 closed relays to 5 adds 2 * amount, and going from 5 to 3 takes the same away.
    // Choosing the direction first keeps the unsigned difference from wrapping.
    return closedNow > closedBefore ? !cards.increaseLoad(card, 0, (closedNow - closedBefore) * amount, status)
                                    : !cards.decreaseLoad(card, 0, (closedBefore - closedNow) * amount, status);
  }

  // Drives the coil of each addressed relay for its operate time, and lets it rest before the next.
  void pulse(tBankPlace place, const tRelayCodes& codes, tPulse kind) {
    // A direct close gives the bank word, apply, a delay of the close time, the release word,
    // apply, and a delay of 50. The next relay starts after that, so no two coils are driven at
    // once by these words.
    for (u32 index = 0; index < codes.size(); ++index) {
      const tRelayCode code = codes[index];
      if (code == kUnchanged) continue;
      if (kind == kOppositeFirst) writeBank(place, only(index, code == kClose ? kOpen : kClose));
      writeBank(place, only(index, code));
      apply();
      delay(operateTime(code == kClose));
      writeBank(place, kAllReleased);
      apply();
      delay(kCoilReleaseTime);
    }
  }

  void settleAfter(tAction::tType lastType) {
    const bool closed = lastType == tAction::kCloseRelay;
    const u32 pulseTime = latching ? operateTime(closed) : 0;
    if (lastType == tAction::kSettle) return;
    // Latching relays with no earlier action have no pulse to allow for, so they take the card's
    // settle word, as non-latching ones do.
    if (!latching || lastType == tAction::kNone) return append(&iBrannetCardInterface::getSettleCommand);

    // The pulse has taken up part of the settling time.
    const tTimingInfo& timing = state.getTimingInfoRef(status);
    const u32 settlingTime = closed ? timing.getCloseSettlingTime(status) : timing.getOpenSettlingTime(status);
    // A settling time of 1000 after a pulse of 300 leaves 700. The minimum keeps a pulse longer
    // than the settling time from wrapping the difference; the delay is then 0 and adds no word.
    delay(settlingTime - std::min(settlingTime, pulseTime));
  }

  u32 operateTime(bool close) {
    u32 closeTime = 0;
    u32 openTime = 0;
    // After a failure the cards are not asked, and both times stay 0.
    if (status.isNotFatal()) cards.getOperateTimes(closeTime, openTime, status);
    return close ? closeTime : openTime;
  }

  void delay(u32 microseconds) {
    // One word holds at most kMaxDelay, so a wait of two and a half times that becomes three
    // words, the last with the remaining half. A wait of 0 gives none.
    while (microseconds > 0) {
      const u32 part = std::min(microseconds, iBrannetCardInterface::kMaxDelay);
      append(&iBrannetCardInterface::getDelayCommand, part);
      microseconds -= part;
    }
  }

  void writeBank(tBankPlace place, const tRelayCodes& codes) {
    append(&iBrannetCardInterface::getBankCommand, place.card, place.bank, codes[0], codes[1], codes[2], codes[3]);
  }

  void apply() { append(&iBrannetCardInterface::getApplyCommand); }

  void applyIfPending() {
    if (std::exchange(applyPending, false)) apply();
  }

  // Takes a pointer to a member of the card interface and the arguments that come before the
  // status. The status is checked twice: first so that a card is not asked after a failure, then
  // so that the result of a failed request does not get into the words.
  void append(auto getWord, auto... arguments) {
    if (status.isFatal()) return;
    const u32 word = (cards.*getWord)(arguments..., status);
    if (status.isNotFatal()) words.push_back(word);
  }

  iBrannetCardInterface& cards;
  tSwitchState& state;
  tRelayState& relays;
  tCommandWords& words;
  tStatus2& status;
  // Reads the members state and status, so it must be declared after them: members are initialised
  // in the order of their declaration.
  const bool latching = !state.getIsNonLatchingSwitchRef(status);
  bool applyPending = false;
};

}  // namespace

void tBrannetDeviceCommand::setCardInterface(iBrannetCardInterface* cards, tStatus2& status) {
  if (status.isNotFatal()) cardInterface = cards;
}

void tBrannetDeviceCommand::getImmediateCommands(u32, u32, u32, tSwitchState& state, tCommandWords&, tStatus2& status) {
  refuse(state, __LINE__, status);
}

u32 tBrannetDeviceCommand::getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state,
                                                u32 counted, tStatus2& status) {
  return guarded(status, [&] {
    words.clear();
    if (!cardInterface) kNoCardInterface.record(status);
    // Recording the failure does not leave the lambda, so this test is what keeps a null interface
    // from being used. The writer changes lastActionType through a reference.
    return cardInterface &&
           tCardWriter(*cardInterface, state, words, status).writeActions(actions, counted, lastActionType);
  });
}

void tBrannetDeviceCommand::getScanningCommands(const tRelayActions&, tActionTableSpecification*, tCommandWords&,
                                                tSwitchState& state, tStatus2& status) {
  refuse(state, __LINE__, status);
}

void tBrannetDeviceCommand::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state,
                                                             tSwitchStateTransition,
                                                             tSwitchStateTransitionOptimizationType, tStatus2& status) {
  guarded(status, [&] {
    words.clear();
    if (!cardInterface) return kNoCardInterface.record(status);
    tCardWriter(*cardInterface, state, words, status).writeTransition();
  });
}

u32 tBrannetDeviceCommand::getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2& status) {
  kNoTypicalTime.record(status);
  return tTimingInfo::kNotSet;
}

}  // namespace nRELVO100
