/*
 * Runs a Brannet device through its driver. initialize must come first: it obtains the control
 * proxy, learns the model and card count, builds the capability view from them and then starts the
 * core. After that, requests peculiar to these cards go straight through the proxy, general switch
 * work goes to the core, and figures of the card model come from the view. A reset builds a
 * complete switch state from the card configuration and sends it in one request. Operations that
 * the device lacks end in refuse.
 */
#include "relvo/switchDriver/tBrannetDeviceDriverClient.h"

#include "platform/objects/registration.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/cardTopology.h"
#include "relvo/switchDriver/requests.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/switchDriver/tBrannetCapability.h"
#include "relvo/switchDriver/tDriverlessBrannetImmediateModeClient.h"
#include "relvo/switchDriver/tTimeBaseConversion.h"

REGISTER_CLASS(nRELVO100::tBrannetDeviceDriverClient)

namespace nRELVO100 {
namespace {

using tClient = tBrannetDeviceDriverClient;

constexpr tReportingUnit kUnit{R"(source\relvo\switchDriver\tBrannetDeviceDriverClient)"};
// Each of these failures marks a different place in this client, so the status can tell which
// operation found the proxy or the view missing.
constexpr tFailure kNoControlProxy{kStatusCannotHandle, kUnit, 76};
constexpr u32 kOtherTopologyLine = 187;
constexpr tFailure kNoProxyToSetSharing{kStatusCannotHandle, kUnit, 430};
constexpr tFailure kNoProxyToGetSharing{kStatusCannotHandle, kUnit, 453};
constexpr tFailure kNoProxyToGetValue{kStatusCannotHandle, kUnit, 1015};
constexpr tFailure kNoCapabilityView{kStatusCannotHandle, kUnit, 1287};

}  // namespace

// The constructor and the destructor are defined here because std::unique_ptr needs the complete
// iBrannetCapability to delete the view, and tBrannetCapability.h brings that in.
tBrannetDeviceDriverClient::tBrannetDeviceDriverClient() = default;

tBrannetDeviceDriverClient::~tBrannetDeviceDriverClient() = default;

void tClient::initialize(nQVBROD120::iDriverProxy& source, tStatus2& status) {
  guarded(status, [&] {
    proxy.obtainFrom(source, status);
    proxy.require(kNoControlProxy, status);
    // The answer goes to locals first, so a failed request leaves modelID and cardCount at
    // UINT32_MAX and builds neither the view nor the core.
    const auto [model, cards] = askValues<u32, 2>(proxy, kControlGetBrannetIdentity, nullptr, status);
    if (status.isFatal()) return;
    modelID = model;
    cardCount = cards;
    capabilityView = std::make_unique<tBrannetCapability>(modelID, cardCount, status);
    core.initialize(source, status);
  });
}

tDriverClientImpl* tClient::getCore(tStatus2& status) { return status.isFatal() ? nullptr : &core; }

// The view is missing until initialize has got the identity. An earlier failure also gives null,
// even when the view exists.
const iBrannetCapability* tClient::getCapabilityView(tStatus2& status) const {
  if (!capabilityView) kNoCapabilityView.record(status);
  return status.isFatal() ? nullptr : capabilityView.get();
}

nQVVANT100::tObject* tClient::queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) {
  return guarded(status, [&]() -> tObject* {
    if (isOneOf<iDriverClient, iNetworkVersion, iImmediateModeClient>(wanted)) return this;
    if (!isOneOf<iDriverlessImmediateModeClient>(wanted)) return nullptr;
    // The new client gets only the model and the card count, not the proxy. If its constructor
    // fails, the std::unique_ptr deletes it and the caller gets null; otherwise release passes on
    // the ownership.
    auto driverless = std::make_unique<tDriverlessBrannetImmediateModeClient>(modelID, cardCount, status);
    return status.isFatal() ? nullptr : driverless.release();
  });
}

void tClient::selfCalibrate(tStatus2& status) { core.selfCalibrate(status); }

void tClient::selfTest(tStatus2& status) { core.selfTest(status); }

void tClient::deviceReset(tStatus2& status) {
  // The display name found here is the one that deviceResetWithNewTopology compares against.
  // Without a configuration no reset is sent.
  const tBrannetCardConfiguration* const configuration = findCardConfiguration(modelID, cardCount, status);
  if (configuration) deviceResetWithNewTopology(configuration->displayName, status);
}

void tClient::deviceResetWithNewTopology(const tName& topology, tStatus2& status) {
  guarded(status, [&] {
    proxy.require(status);
    const tName resolved = core.resolveTopologyName(topology, status);
    const tBrannetCardConfiguration* const configuration = findCardConfiguration(modelID, cardCount, status);
    if (!configuration) return;
    // The name is compared after the core has resolved it, so what counts is the resolved form. A
    // topology of the same model under another display name is refused before anything is sent to
    // the driver.
    if (resolved != configuration->displayName) {
      return reportUnknownTopologyName(resolved, kUnit.component, kUnit.file, kOtherTopologyLine, status);
    }

    // The reset sends a newly made state, which knows nothing of the times in use. They are read
    // from the driver and copied in before the state is written; without this the request would
    // carry the new state's own times.
    const auto [closeTime, openTime] = askValues<u32, 2>(proxy, kControlGetSettlingTimes, nullptr, status);
    tSwitchState state(kBrannetRelayStateClass, status);
    state.getTimingInfoRef(status).setCloseSettlingTime(closeTime, status);
    state.getTimingInfoRef(status).setOpenSettlingTime(openTime, status);
    readCardTopology(*configuration, state, status);

    tGrowableBlock request;
    writeModuleState(kBrannetModuleID, kBrannetRelayStateClass, state, request, status);
    // The one value of the reply is dropped; the outcome is in the status.
    askValues<u32, 1>(proxy, kControlResetWithState, &request, status);
  });
}

void tClient::getRelayNames(tName& names, tStatus2& status) { getRelayNames2({}, names, status); }

void tClient::getSwitchChannelNames(tName& names, tStatus2& status) { getSwitchChannelNames2({}, names, status); }

// The class name passed in is ignored, because these cards have the one relay state class. That is
// why getRelayNames can pass an empty one.
void tClient::getRelayNames2(const std::string&, tName& names, tStatus2& status) {
  if (status.isNotFatal()) names.clear();
  core.getRelayNames(kBrannetRelayStateClass, names, status);
}

void tClient::getSwitchChannelNames2(const std::string&, tName& names, tStatus2& status) {
  if (status.isNotFatal()) names.clear();
  core.getSwitchChannelNames(kBrannetRelayStateClass, names, status);
}

void tClient::setAnlgBusSharingEnable(const tName& channel, u32 enable, tStatus2& status) {
  proxy.require(kNoProxyToSetSharing, status);
  sendNamedValue(proxy, kControlSetBusSharing, channel, enable, status);
}

u32 tClient::getAnlgBusSharingEnable(const tName& channel, tStatus2& status) {
  proxy.require(kNoProxyToGetSharing, status);
  return askNamedValue<u32>(proxy, kControlGetBusSharing, channel, status);
}

// The core receives the driver's present close time, in seconds, beside the wanted time: 3000
// microseconds are passed as 0.003. The open time comes along because one request returns both.
void tClient::setSettlingTime(f64 seconds, tStatus2& status) {
  u32 closeTime = 0;
  u32 openTime = 0;
  getSettlingTimes(closeTime, openTime, status);
  core.setSettlingTime(seconds, kMicroseconds.timeBaseToSeconds(closeTime), status);
}

void tClient::getSettlingTimes(u32& closeMicroseconds, u32& openMicroseconds, tStatus2& status) {
  const auto [closeTime, openTime] = askValues<u32, 2>(proxy, kControlGetSettlingTimes, nullptr, status);
  deliver(closeTime, closeMicroseconds, status);
  deliver(openTime, openMicroseconds, status);
}

// The inherited version gives 0 when there is no core. Here a failure gives -1, so it cannot be
// taken for a limit of 0.
i32 tClient::getPowerBudgetOverride(tStatus2& status) {
  const i32 limit = core.getPowerBudgetOverride(status);
  return status.isFatal() ? -1 : limit;
}

void tClient::getBrannetDeviceValue(u32& value, tStatus2& status) {
  proxy.require(kNoProxyToGetValue, status);
  deliver(askValue<u32>(proxy, kControlGetBrannetDeviceValue, status), value, status);
}

// May throw std::bad_alloc.
void tClient::fetchAnalogBusTexts(tStatus2& status) {
  // Both public getters of these texts come through here, and whichever is called first pays for
  // the fetch.
  if (analogBusTexts) return;
  tSwitchState state(kBrannetRelayStateClass, status);
  core.getSwitchState(state, status);
  tAnalogBusTexts texts;
  core.getAnalogBusLineLists(state, texts.channels, texts.lines, texts.reservedChannels, status);
  // Only a complete result is kept. After a failure the cache stays empty and the next call tries
  // again.
  if (status.isNotFatal()) analogBusTexts = std::move(texts);
}

void tClient::getAnalogBusLineChannels(tName& channels, tName& lines, tStatus2& status) {
  guarded(status, [&] {
    // Both outputs are emptied before the fetch, so a failed fetch does not leave old text in one
    // of them.
    channels = lines = {};
    fetchAnalogBusTexts(status);
    if (!analogBusTexts) return;
    channels = analogBusTexts->channels;
    lines = analogBusTexts->lines;
  });
}

void tClient::getMarkedChannelNames(tName& channels, tStatus2& status) {
  guarded(status, [&] {
    channels.clear();
    fetchAnalogBusTexts(status);
    if (analogBusTexts) channels = analogBusTexts->reservedChannels;
  });
}

void tClient::getHasSlowCommDevice(u32& isSlow, tStatus2& status) { deliver(0u, isSlow, status); }

u32 tClient::getNumberOfCards(tStatus2& status) { return status.isFatal() ? 0 : cardCount; }

// Reports the operation as not supported by this device. Each caller passes its own number, which
// tells the reports apart, and the 0 lets callers with a u32 result return this call directly.
u32 tClient::refuse(u32 line, tStatus2& status) const {
  reportNotSupportedByDevice(core.getDeviceGUID(), kUnit.component, kUnit.file, line, status);
  return 0;
}

void tClient::getAnalogBusList(const tName&, std::vector<tNames>&, tStatus2& status) { refuse(936, status); }
u32 tClient::getAutoConnectABWhenScanning(tStatus2& status) { return refuse(1073, status); }
void tClient::setAutoConnectABWhenScanning(u32, tStatus2& status) { refuse(1086, status); }
void tClient::getMuxListForSFP(const tName&, std::vector<tNames>&, tStatus2& status) { refuse(1101, status); }
void tClient::setExtTrigOutPullEnable(u32, tStatus2& status) { refuse(1126, status); }
u32 tClient::getExtTrigOutPullEnable(tStatus2& status) { return refuse(1137, status); }
void tClient::getScanlistMemoryInfo(u32&, u32&, u32&, tStatus2& status) { refuse(1152, status); }
u32 tClient::getU32Attribute10003(tStatus2& status) { return refuse(1200, status); }
void tClient::upgradeFPGACode(const std::string&, tStatus2& status) { refuse(1213, status); }
void tClient::getBootFlashContents(std::vector<u32>&, tStatus2& status) { refuse(1225, status); }
// The 0 from refuse would read as a real temperature, so kNoTemperature is returned instead.
f64 tClient::getOnBoardTemperatureInDegreesCelsius(tStatus2& status) {
  refuse(547, status);
  return kNoTemperature;
}
// The output references are not written, so the caller must look at the status before using them.
void tClient::getInsertionLossInDB(const tName&, f64, f64&, f64&, tStatus2& status) { refuse(563, status); }
void tClient::getRelayClosedCount(const tName&, u32&, tStatus2& status) { refuse(1238, status); }

}  // namespace nRELVO100
