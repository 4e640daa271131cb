/*
 * Holds what the 3453 and 6473 encoders share on top of CA2: a check before scanning, and a
 * transition that writes out the whole relay state. A tModel describes each device by its drive
 * limit, independent topology and bank lists, and the device's constructor picks it. The
 * transition reads the positions from the switch state's relays and leaves them as they are,
 * changing only which coils are marked driven.
 */
#include "relvo/command/tCommon3453And6473Command.h"

#include <span>

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/command/tCA2RelayWriter.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tCommon3453And6473Command)"};
constexpr tFailure kScanWithClosedRelays{kStatusResetNeededBeforeScan, kUnit, 130};
constexpr tFailure kTransitionRefused{kStatusTransitionNotPossible, kUnit, 336};

constexpr u32 kGroupSettlingTime = 4000;
constexpr u32 kWordTime = 416;
constexpr u32 kTemplateWord = 0x2A1F0000;

// The two lists of a device must not overlap and must together name all its banks, here 0 to 11
// and below 0 to 5. A bank in neither list would get no word in a transition.
constexpr u32 k3453TwoPassBanks[] = {0, 1, 6, 7};
constexpr u32 k3453OnePassBanks[] = {2, 3, 4, 5, 8, 9, 10, 11};
constexpr u32 k6473TwoPassBanks[] = {0, 1};
constexpr u32 k6473OnePassBanks[] = {2, 3, 4, 5};

}  // namespace

// The spans do not own their banks; they point to the constant arrays above, which last as long as
// the program.
struct tCommon3453And6473Command::tModel {
  u32 maxRelaysPerGroup;
  const char16_t* independentTopology;
  std::span<const u32> twoPassBanks;  // their open relays settle before anything closes
  std::span<const u32> onePassBanks;
};

const tCommon3453And6473Command::tModel tCommon3453And6473Command::k3453{24, u"3453/Independent", k3453TwoPassBanks,
                                                                         k3453OnePassBanks};
const tCommon3453And6473Command::tModel tCommon3453And6473Command::k6473{kAnySize, u"6473/Independent",
                                                                         k6473TwoPassBanks, k6473OnePassBanks};

tCommon3453And6473Command::tCommon3453And6473Command(const tModel& model)
    : tCA2Command({model.maxRelaysPerGroup, kGroupSettlingTime, kWordTime}, kTemplateWord), model(model) {}

void tCommon3453And6473Command::getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table,
                                                    tCommandWords& words, tSwitchState& state, tStatus2& status) {
  guarded(status, [&] {
    const tName& topology = state.getTopologyNameRef(status);
    // Either device's independent topology counts here, whereas the transition below compares with
    // its own model's.
    const bool independent = topology == k3453.independentTopology || topology == k6473.independentTopology;
    if (independent && state.getxx28MakeSureHWIsResetBeforeScanningInIndepRef(status) &&
        state.getRelayStateRef(status).getClosedCount() != 0) {
      // Returns before the base encoder is called, so the words are not replaced.
      return kScanWithClosedRelays.record(describeDevice(state.getDeviceGUID(status)), status);
    }
    tCA2Command::getScanningCommands(actions, table, words, state, status);
  });
}

void tCommon3453And6473Command::getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state,
                                                                 tSwitchStateTransition transition,
                                                                 tSwitchStateTransitionOptimizationType,
                                                                 tStatus2& status) {
  guarded(status, [&] {
    // Checked before the words or the driven marks are touched, so a refused transition leaves
    // both as they were.
    if (transition == kTransitionFromUnknownState || state.getTopologyNameRef(status) == model.independentTopology) {
      return kTransitionRefused.record(status);
    }
    const tTimingInfo& timing = state.getTimingInfoRef(status);
    tRelayState& relays = state.getRelayStateRef(status);
    // Latching mode makes an open relay a pulse of its open coil. A field of 0 would pulse neither
    // coil and leave the relay where it is.
    tCA2RelayWriter writer(getTimingConstants(), {.latching = true}, words, relays, status);

    words.assign(1, nCAWords::makeWord(nCAWords::kOpStart));
    // The writer counts only coils that are not yet marked driven. Marks left from earlier calls
    // would keep relays out of that count, and with it out of the decision to flush.
    relays.clearDriven(status);
    // On these banks the opens go out and settle before any close is written. The other banks
    // state opens and closes in one word, covered by the last wait alone. For the 3453 that makes
    // 4 + 4 + 8 = 16 bank words, besides flushes. After a failure addBankCommand does nothing, so
    // the loops need no check.
    for (const u32 bank : model.twoPassBanks) writer.addBankCommand(bank, tCA2RelayWriter::kOpenRelays);
    addSettlingWaitCommand(timing, words, status);
    for (const u32 bank : model.twoPassBanks) writer.addBankCommand(bank, tCA2RelayWriter::kClosedRelays);
    for (const u32 bank : model.onePassBanks) writer.addBankCommand(bank, tCA2RelayWriter::kAllRelays);
    addSettlingWaitCommand(timing, words, status);
  });
}

tCA23453Command::tCA23453Command() : tCommon3453And6473Command(k3453) {}
tCA26473Command::tCA26473Command() : tCommon3453And6473Command(k6473) {}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tCA23453Command)
REGISTER_CLASS(nRELVO100::tCA26473Command)
