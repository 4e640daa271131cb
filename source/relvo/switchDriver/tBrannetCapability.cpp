/*
 * Works out the figures of a whole device from its card model and card count. The constructor
 * looks up the model's record and, within it, the configuration for that many cards. The getters
 * then read these two without asking a driver. Each getter passes through canAnswer first, which
 * refuses when the lookup failed and also when the status already holds a failure.
 */
#include "relvo/switchDriver/tBrannetCapability.h"

#include "common/status.h"
#include "relvo/caps/tBrannetCapabilitiesManager.h"
#include "relvo/topology/tTopology.h"

namespace nRELVO100 {
namespace {

constexpr tFailure kInvalidView{kStatusCannotHandle, {R"(source\relvo\switchDriver\tBrannetCapability)"}, 333};

constexpr u32 kNoFigure = 0xFFFFFFFF;

}  // namespace

// The lookups run in the order in which the fields are declared, and a missing record skips the
// second one. Either failure therefore ends as a null configuration, so canAnswer needs to test
// only that pointer.
tBrannetCapability::tBrannetCapability(u32 productId, u32 cardCount, tStatus2& status)
    : cardCount(cardCount),
      record(tBrannetCapabilitiesManager::getCapabilities(productId, status)),
      configuration(record ? record->getConfiguration(cardCount, status) : nullptr) {}

u32 tBrannetCapability::getNumberOfRelays(tStatus2& status) const {
  return canAnswer(status) ? record->relaysPerCard * cardCount : kNoFigure;
}

u32 tBrannetCapability::getNumberOfRows(tStatus2& status) const { return canAnswer(status) ? record->rows : kNoFigure; }

// More cards widen the matrix and leave its rows alone: two cards of 4 rows and 32 columns make 4
// rows and 64 columns.
u32 tBrannetCapability::getNumberOfColumns(tStatus2& status) const {
  return canAnswer(status) ? record->columnsPerCard * cardCount : kNoFigure;
}

u32 tBrannetCapability::getNumberOfBanks(const tName&, tStatus2& status) const {
  return canAnswer(status) ? record->banks : kNoFigure;
}

u32 tBrannetCapability::getWireMode(const tName&, tStatus2& status) const {
  return canAnswer(status) ? record->wires : kNoFigure;
}

// On a failure the caller's value stays as it was; kNoFigure is not written to it.
#define RATING(getter, field)                                                         \
  void tBrannetCapability::getter(const tName&, f64& value, tStatus2& status) const { \
    if (canAnswer(status)) value = record->field;                                     \
  }

RATING(getBandwidth, bandwidth)
RATING(getImpedance, impedance)
RATING(getMaxACCarryPower, maxACCarryPower)
RATING(getMaxDCCarryPower, maxDCCarryPower)
RATING(getMaxACSwitchingPower, maxACSwitchingPower)
RATING(getMaxDCSwitchingCurrent, maxDCSwitchingCurrent)
RATING(getMaxACSwitchingCurrent, maxACSwitchingCurrent)
RATING(getMaxDCCarryCurrent, maxDCCarryCurrent)
RATING(getMaxACCarryCurrent, maxACCarryCurrent)
RATING(getMaxDCSwitchingPower, maxDCSwitchingPower)
RATING(getMaxDCVoltage, maxDCVoltage)
RATING(getMaxACVoltage, maxACVoltage)

void tBrannetCapability::getInitiallyConnectedChannelState(const tName&, tNames& pairs, tStatus2& status) const {
  if (!canAnswer(status)) return;
  tTopology::getInitiallyConnectedChannelState(configuration->modelName, configuration->configurationName,
                                               configuration->topologyFileName, pairs, status);
}

// A failure gives 0 here, not kNoFigure, so only the status tells it from a real no.
u32 tBrannetCapability::getSupportsMulticardDevices(tStatus2& status) const {
  return canAnswer(status) ? record->supportsMulticardDevices(status) : 0;
}

bool tBrannetCapability::canAnswer(tStatus2& status) const {
  if (!configuration) kInvalidView.record(status);
  return status.isNotFatal();
}

}  // namespace nRELVO100
