/*
 * Stands in for a switch without a device: terminal operations and path searches work on a
 * tSwitchState in memory, built from the capability record for a model ID and card count.
 * initialize builds that state, and a reset or disconnectAll just runs it again. Methods that need
 * the state or the capability view go through checkInitialized first and fail if either is
 * missing.
 */
#include "relvo/switchDriver/tDriverlessBrannetImmediateModeClient.h"

#include "platform/objects/registration.h"
#include "relvo/caps/tBrannetCapabilitiesManager.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/pathManager/tPathManager.h"
#include "relvo/switchDriver/cardTopology.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/switchDriver/tBrannetCapability.h"

REGISTER_CLASS(nRELVO100::tDriverlessBrannetImmediateModeClient)

namespace nRELVO100 {
namespace {

using tClient = tDriverlessBrannetImmediateModeClient;

constexpr tReportingUnit kUnit{R"(source\relvo\switchDriver\tDriverlessBrannetImmediateModeClient)"};
constexpr tFailure kNoModel{kStatusCannotHandle, kUnit, 521};
constexpr tFailure kNoCapabilityView{kStatusCannotHandle, kUnit, 527};

// A model has the analog bus to itself.
class tNoReservation final : public iAnalogBusReservation {
 public:
  u32 needsReservationLock(tStatus2&) override { return 1; }
  void acquireReservationLock(tStatus2&) override {}
  void releaseReservationLock(tStatus2&) override {}
  void reserveAnalogBusLine(u32, u32, tStatus2&) override {}
  void releaseAnalogBusLine(u32, tStatus2&) override {}
  // Nothing is ever recorded as reserved, so no line is refused.
  u32 checkAnalogBusLine(u32, u32, tStatus2&) override { return kLineUsable; }
  void releaseAllAnalogBusLines(tStatus2&) override {}
};

}  // namespace

tDriverlessBrannetImmediateModeClient::tDriverlessBrannetImmediateModeClient() = default;

tDriverlessBrannetImmediateModeClient::tDriverlessBrannetImmediateModeClient(u32 modelID, u32 cardCount,
                                                                             tStatus2& status)
    : modelID(modelID), cardCount(cardCount) {
  // Built only here; initialize leaves it alone, so it survives resets.
  guarded(status, [&] { capabilityView = std::make_unique<tBrannetCapability>(modelID, cardCount, status); });
  initialize(status);
}

tDriverlessBrannetImmediateModeClient::~tDriverlessBrannetImmediateModeClient() = default;

void tClient::initialize(tStatus2& status) {
  const tBrannetCapabilities* const record = tBrannetCapabilitiesManager::getCapabilities(modelID, status);
  const tBrannetCardConfiguration* const configuration = record ? record->getConfiguration(cardCount, status) : nullptr;
  // The old model is still in place here, so a configuration that is not found does not cost the
  // client its state.
  if (!configuration) return;

  model.reset();
  guarded(status, [&] {
    model = std::make_unique<tSwitchState>(kBrannetRelayStateClass, status);
    readCardTopology(*configuration, *model, status);
    setSettlingTimeMicroseconds(record->closeSettlingTime, status);
    setOpenSettlingTimeMicroseconds(record->openSettlingTime, status);
  });
  // Drops a partly read model, so that checkInitialized reports it missing instead of letting it
  // be used.
  if (status.isFatal()) model.reset();
}

void tClient::checkInitialized(tStatus2& status) const {
  if (!model) kNoModel.record(status);
  if (!capabilityView) kNoCapabilityView.record(status);
}

// The state stays the client's own. initialize destroys it, so the pointer must not be used after
// a reset or disconnectAll.
tSwitchState* tClient::getModelSwitchState(tStatus2& status) {
  checkInitialized(status);
  return status.isFatal() ? nullptr : model.get();
}

const iBrannetCapability* tClient::getCapabilityView(tStatus2& status) const {
  checkInitialized(status);
  return status.isFatal() ? nullptr : capabilityView.get();
}

// The name is ignored, as the model ID and card count alone choose the configuration.
void tClient::deviceResetWithNewTopology(const tName&, tStatus2& status) { initialize(status); }

// Rebuilding the model also puts both settling times back to those of the record.
void tClient::disconnectAll(tStatus2& status) { initialize(status); }

void tClient::immediateTerminalOperations(tTerminalActions& actions, tStatus2& status) {
  tNoReservation reservation;
  // getRelayActions has to put the relay actions somewhere; with no relays to drive, they are
  // dropped.
  tRelayActions unused;
  if (getModelSwitchState(status)) tPathManager::getRelayActions(actions, unused, *model, reservation, status);
}

void tClient::findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status) {
  tNoReservation reservation;
  if (getModelSwitchState(status)) tPathManager::findPath(actions, capability, *model, reservation, status);
}

void tClient::getAnalogBusLineChannels(tName& channels, tName& lines, tStatus2& status) {
  checkInitialized(status);
  guarded(status, [&] {
    channels = lines = {};
    // Worked out on first use and copied from then on. A failure keeps nothing and leaves both
    // outputs empty, so the next call tries again.
    if (!analogBusTexts) {
      tAnalogBusTexts texts;
      tDriverClientImpl::getAnalogBusLineLists(*model, texts.channels, texts.lines, texts.reservedChannels, status);
      if (status.isFatal()) return;
      analogBusTexts = std::move(texts);
    }
    channels = analogBusTexts->channels;
    lines = analogBusTexts->lines;
  });
}

// Needs no model: the count is the one given at construction, even if initialize failed.
u32 tClient::getNumberOfCards(tStatus2& status) { return status.isFatal() ? 0 : cardCount; }

}  // namespace nRELVO100
