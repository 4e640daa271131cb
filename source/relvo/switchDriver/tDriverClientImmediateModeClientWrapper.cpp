#include "relvo/switchDriver/tDriverClientImmediateModeClientWrapper.h"

#include "platform/objects/registration.h"
#include "relvo/switchDriver/requests.h"
#include "relvo/switchDriver/tDriverClient.h"

REGISTER_CLASS(nRELVO100::tDriverClientImmediateModeClientWrapper)

namespace nRELVO100 {
namespace {

using tWrapper = tDriverClientImmediateModeClientWrapper;

constexpr tReportingUnit kUnit{R"(source\relvo\switchDriver\tDriverClientImmediateModeClientWrapper)"};
constexpr tFailure kNotInitialized{kStatusCannotHandle, kUnit, 1054};

}  // namespace

bool tWrapper::isReady(tStatus2& status) const {
  if (!owner || !core) kNotInitialized.record(status);
  return status.isNotFatal();
}

tDriverClientImpl* tWrapper::getCore(tStatus2& status) { return isReady(status) ? core : nullptr; }

nQVVANT100::tObject* tWrapper::queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) {
  return status.isNotFatal() && isOneOf<iImmediateModeClient>(wanted) ? this : nullptr;
}

void tWrapper::deviceResetWithNewTopology(const tName& topology, tStatus2& status) {
  if (isReady(status)) owner->deviceResetWithNewTopology(topology, status);
}

void tWrapper::getRelayNames(tName& names, tStatus2& status) {
  if (isReady(status)) owner->getRelayNames(names, status);
}

void tWrapper::getSwitchChannelNames(tName& names, tStatus2& status) {
  if (isReady(status)) owner->getSwitchChannelNames(names, status);
}

void tWrapper::getRelayNames2(const std::string& relayStateClass, tName& names, tStatus2& status) {
  if (isReady(status)) owner->getRelayNames2(relayStateClass, names, status);
}

void tWrapper::getSwitchChannelNames2(const std::string& relayStateClass, tName& names, tStatus2& status) {
  if (isReady(status)) owner->getSwitchChannelNames2(relayStateClass, names, status);
}

u32 tWrapper::getNumberOfRelays(tStatus2& status) { return isReady(status) ? owner->getNumberOfRelays(status) : 0; }

u32 tWrapper::getNumberOfRows(tStatus2& status) { return isReady(status) ? owner->getNumberOfRows(status) : 0; }

u32 tWrapper::getNumberOfColumns(tStatus2& status) { return isReady(status) ? owner->getNumberOfColumns(status) : 0; }

u32 tWrapper::getNumberOfBanks(const tName& topology, tStatus2& status) {
  const u32 banks = isReady(status) ? owner->getNumberOfBanks(topology, status) : 0;
  return status.isFatal() ? 0 : banks;
}

u32 tWrapper::getWireMode(const tName& channel, tStatus2& status) {
  return isReady(status) ? owner->getWireMode(channel, status) : 0;
}

#define DEFINE_RATING(getter, storeGetter)                                    \
  void tWrapper::getter(const tName& channel, f64& value, tStatus2& status) { \
    if (isReady(status)) owner->getter(channel, value, status);               \
  }
FOR_EACH_RATING(DEFINE_RATING)

void tWrapper::setSettlingTime(f64 seconds, tStatus2& status) {
  if (isReady(status)) owner->setSettlingTime(seconds, status);
}

void tWrapper::getAnalogBusList(const tName& topology, std::vector<tNames>& buses, tStatus2& status) {
  if (isReady(status)) owner->getAnalogBusList(topology, buses, status);
}

u32 tWrapper::getAutoConnectABWhenScanning(tStatus2& status) {
  return isReady(status) ? owner->getAutoConnectABWhenScanning(status) : 0;
}

void tWrapper::setAutoConnectABWhenScanning(u32 enable, tStatus2& status) {
  if (isReady(status)) owner->setAutoConnectABWhenScanning(enable, status);
}

void tWrapper::getMuxListForSFP(const tName& topology, std::vector<tNames>& muxes, tStatus2& status) {
  if (isReady(status)) owner->getMuxListForSFP(topology, muxes, status);
}

void tWrapper::getHasSlowCommDevice(u32& isSlow, tStatus2& status) {
  if (isReady(status)) owner->getHasSlowCommDevice(isSlow, status);
}

void tWrapper::setExtTrigOutPullEnable(u32 enable, tStatus2& status) {
  if (isReady(status)) owner->setExtTrigOutPullEnable(enable, status);
}

u32 tWrapper::getExtTrigOutPullEnable(tStatus2& status) {
  return isReady(status) ? owner->getExtTrigOutPullEnable(status) : 0;
}

void tWrapper::getScanlistMemoryInfo(u32& first, u32& second, u32& third, tStatus2& status) {
  if (isReady(status)) owner->getScanlistMemoryInfo(first, second, third, status);
}

void tWrapper::getInitiallyConnectedChannelState(const tName& topology, tNames& connections, tStatus2& status) {
  if (isReady(status)) owner->getInitiallyConnectedChannelState(topology, connections, status);
}

u32 tWrapper::getSupportsMulticardDevices(tStatus2& status) {
  isReady(status);
  return 0;
}

u32 tWrapper::getU32Attribute10003(tStatus2& status) {
  return isReady(status) ? askValue<u32>(*owner->getDriverProxy(), kControlGetU32Attribute10003, status) : 0;
}

void tWrapper::upgradeFPGACode(const std::string& imagePath, tStatus2& status) {
  if (isReady(status)) owner->upgradeFPGACode(imagePath, status);
}

void tWrapper::getBootFlashContents(std::vector<u32>& contents, tStatus2& status) {
  if (isReady(status)) owner->getBootFlashContents(contents, status);
}

f64 tWrapper::getOnBoardTemperatureInDegreesCelsius(tStatus2& status) {
  return isReady(status) ? core->getOnBoardTemperatureInDegreesCelsius(status) : kNoTemperature;
}

void tWrapper::getInsertionLossInDB(const tName& name, f64 hertz, f64& lossInDB, f64& degreesCelsius,
                                    tStatus2& status) {
  if (isReady(status)) core->getInsertionLossInDB(name, hertz, lossInDB, degreesCelsius, status);
}

void tWrapper::getRelayClosedCount(const tName& relay, u32& count, tStatus2& status) {
  if (isReady(status)) core->getRelayClosedCount(relay, count, status);
}

u32 tWrapper::refuse(u32 line, tStatus2& status) const {
  if (isReady(status)) reportNotSupported(kUnit.component, kUnit.file, line, status);
  return 0;
}

void tWrapper::setAnlgBusSharingEnable(const tName&, u32, tStatus2& status) { refuse(295, status); }
u32 tWrapper::getAnlgBusSharingEnable(const tName&, tStatus2& status) { return refuse(307, status); }
void tWrapper::getSettlingTimes(u32&, u32&, tStatus2& status) { refuse(624, status); }
void tWrapper::getBrannetDeviceValue(u32&, tStatus2& status) { refuse(991, status); }
void tWrapper::getAnalogBusLineChannels(tName&, tName&, tStatus2& status) { refuse(1009, status); }
void tWrapper::getMarkedChannelNames(tName&, tStatus2& status) { refuse(1025, status); }
u32 tWrapper::getNumberOfCards(tStatus2& status) { return refuse(934, status); }

}  // namespace nRELVO100
