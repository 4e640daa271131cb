/*
 * Gives the driver its first settings and topology. It asks for the model and card count, finds
 * the matching configuration, reads that topology into a new switch state and sends settings and
 * state together as one kControlInitialize request.
 */
#include "relvo/switchDriver/tBrannetDeviceDriverInitializer.h"

#include "platform/objects/registration.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/cardTopology.h"
#include "relvo/switchDriver/requests.h"
#include "relvo/switchDriver/stateRequests.h"

REGISTER_CLASS(nRELVO100::tBrannetDeviceDriverInitializer)

namespace nRELVO100 {
namespace {

constexpr char kEncoderClass[] = "nRELVO100::tBrannetDeviceCommand";

// Designated initializers must follow the order in which tSettingWords declares its fields, so a
// new field has to be placed accordingly.
tSettingWords settingWordsOf(u32 modelID, const tBrannetCapabilities& record) {
  return {
      .productNumber = modelID,
      .hasSlowCommunication = record.slowCommunicationFlag,
      .hasFrontTriggerLines = record.frontTriggerLinesFlag,
      .performHardFPGAReset = record.hardFPGAResetFlag,
      .firstDriverWord = record.initialSettingsWord7,
      .hasOverTemperatureSensor = record.overTemperatureSensorFlag,
      .secondDriverWord = record.initialSettingsWord9,
  };
}

}  // namespace

void tBrannetDeviceDriverInitializer::initialize(nQVBROD100::tDriverProxy& proxy, tStatus2& status) {
  guarded(status, [&] {
    const auto [modelID, cardCount] = askValues<u32, 2>(proxy, kControlGetBrannetIdentity, nullptr, status);
    const tBrannetCapabilities* const record = tBrannetCapabilitiesManager::getCapabilities(modelID, status);
    const tBrannetCardConfiguration* const configuration =
        record ? record->getConfiguration(cardCount, status) : nullptr;
    // A configuration is found only through a record, so this one test also makes the later use of
    // *record valid.
    if (!configuration) return;

    tSwitchState state(kBrannetRelayStateClass, status);
    readCardTopology(*configuration, state, status);

    tGrowableBlock request;
    // The settings must be written before the module state, since both go into the same block one
    // after the other.
    writeSettings(settingWordsOf(modelID, *record), kEncoderClass, request, status);
    writeModuleState(kBrannetModuleID, kBrannetRelayStateClass, state, request, status);
    // Sent only if all the steps before it succeeded, so the driver does not get a partly filled
    // request.
    if (status.isNotFatal()) proxy.control(kControlInitialize, &request, nullptr, status);
  });
}

}  // namespace nRELVO100
