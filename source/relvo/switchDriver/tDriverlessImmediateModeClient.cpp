/*
 * Answers switch client calls from a switch state in memory instead of a device. Settings and
 * names go through withModel, which asks the derived class for the state and runs a lambda on it;
 * channel settings go through withChannel, which also finds the channel and the connection matrix.
 * A few calls have fixed answers, and the block at the end refuses through refuse. Nothing is kept
 * here between calls, so a setting lasts only as long as the state that the derived class hands
 * out.
 */
#include "relvo/switchDriver/tDriverlessImmediateModeClient.h"

#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/tDriverClientImpl.h"
#include "relvo/switchDriver/tTimeBaseConversion.h"

namespace nRELVO100 {
namespace {

using tClient = tDriverlessImmediateModeClient;

constexpr tReportingUnit kUnit{R"(source\relvo\switchDriver\tDriverlessImmediateModeClient)"};

// The 0 lets a method with a u32 result refuse and return in one statement. The first argument is
// a fixed number for the report, which stays with its method when the code moves.
u32 refuse(u32 line, tStatus2& status) {
  reportNotSupported(kUnit.component, kUnit.file, line, status);
  return 0;
}

// Calls the work with the client's model, unless there is a failure.
template <typename tWork>
void withModel(tClient& client, tStatus2& status, tWork work) {
  guarded(status, [&] {
    // A null model comes with a failure in the status, so the work is skipped and any result that
    // the caller set beforehand stands. That is why the getters with a return value initialise it
    // before they call this.
    if (tSwitchState* const model = client.getModelSwitchState(status)) work(*model);
  });
}

// The same, with a channel of the model and its matrix.
template <typename tWork>
void withChannel(tClient& client, const tName& name, tStatus2& status, tWork work) {
  withModel(client, status, [&](tSwitchState& model) {
    tSwitchChannelData& channel = model.getSwitchChannelsRef(status).getSwitchChannelDataRef(name, status);
    // The lookup gives a reference in every case, so only the status can tell whether it worked.
    // The work must not run on the channel otherwise.
    if (status.isNotFatal()) work(channel, model.getConnectionStateMatrixRef(status));
  });
}

// The three public usage setters differ only in the constant they pass. The channel needs its own
// name and the matrix besides the usage, which is why this builds on withChannel and not on
// withModel.
void setUsage(tClient& client, const tName& name, tSwitchChannelUsage usage, tStatus2& status) {
  withChannel(client, name, status,
              [&](auto& channel, auto& matrix) { channel.setUsage(name, matrix, usage, status); });
}

}  // namespace

void tClient::setSettlingTimeMicroseconds(u32 microseconds, tStatus2& status) {
  withModel(*this, status,
            [&](auto& model) { model.getTimingInfoRef(status).setCloseSettlingTime(microseconds, status); });
}

void tClient::setOpenSettlingTimeMicroseconds(u32 microseconds, tStatus2& status) {
  withModel(*this, status,
            [&](auto& model) { model.getTimingInfoRef(status).setOpenSettlingTime(microseconds, status); });
}

// The model holds the closing time in whole microseconds, so 2500 comes back as 0.0025. Without a
// model the caller's variable keeps its value.
void tClient::getSettlingTime(f64& seconds, tStatus2& status) {
  withModel(*this, status, [&](auto& model) {
    seconds = kMicroseconds.timeBaseToSeconds(model.getTimingInfoRef(status).getCloseSettlingTime(status));
  });
}

// The conversion runs first and rounds to the nearest microsecond, so 0.0000126 seconds become 13.
// A time out of range is therefore a failure in the status before the model is asked for.
void tClient::setSettlingTime(f64 seconds, tStatus2& status) {
  setSettlingTimeMicroseconds(settlingTimeToMicroseconds(seconds, status), status);
}

void tClient::waitForSettling(tStatus2&) {}

u32 tClient::checkIfSettled(tStatus2& status) { return status.isNotFatal(); }

void tClient::getCurrentTopology(tName& topology, tStatus2& status) {
  withModel(*this, status, [&](auto& model) { topology = model.getTopologyNameRef(status); });
}

// Goes through the virtual getRelayNames2, so a derived class that overrides that one changes
// both. The channel names below work the same way.
void tClient::getRelayNames(tName& names, tStatus2& status) { getRelayNames2({}, names, status); }

void tClient::getSwitchChannelNames(tName& names, tStatus2& status) { getSwitchChannelNames2({}, names, status); }

// The first argument is ignored, and the model's whole relay map is passed on whatever it says.
// The helper belongs to tDriverClientImpl, so a change to the list format there shows here too.
void tClient::getRelayNames2(const std::string&, tName& names, tStatus2& status) {
  withModel(*this, status, [&](auto& model) {
    tDriverClientImpl::joinSortedNames(model.getRelayNamesAndIDRef(status).getMapRef(status), names, status);
  });
}

void tClient::getSwitchChannelNames2(const std::string&, tName& names, tStatus2& status) {
  withModel(*this, status, [&](auto& model) {
    tDriverClientImpl::joinSortedNames(model.getSwitchChannelsRef(status).getMapRef(status), names, status);
  });
}

void tClient::setUsageToSource(const tName& channel, tStatus2& status) {
  setUsage(*this, channel, nQVTQXA100::kChannelSource, status);
}

void tClient::setUsageToLoad(const tName& channel, tStatus2& status) {
  setUsage(*this, channel, nQVTQXA100::kChannelLoad, status);
}

void tClient::setUsageToReservedForRouting(const tName& channel, tStatus2& status) {
  setUsage(*this, channel, nQVTQXA100::kChannelReservedForRouting, status);
}

tSwitchChannelUsage tClient::getUsage(const tName& channel, tStatus2& status) {
  // The answer if the lookup fails, so only the status tells it from a channel that really is a
  // load.
  tSwitchChannelUsage usage = nQVTQXA100::kChannelLoad;
  withChannel(*this, channel, status, [&](auto& data, auto&) { usage = data.getUsage(status); });
  return usage;
}

void tClient::setAnlgBusSharingEnable(const tName& channel, u32 enable, tStatus2& status) {
  withChannel(*this, channel, status,
              [&](auto& data, auto& matrix) { data.setAnalogBusSharingEnable(channel, matrix, enable, status); });
}

u32 tClient::getAnlgBusSharingEnable(const tName& channel, tStatus2& status) {
  u32 enable = 0;
  // Reads the field directly, while the setter goes through a method that also takes the name and
  // the matrix. A failed lookup leaves the 0 from above, which looks the same as sharing being
  // off.
  withChannel(*this, channel, status, [&](auto& data, auto&) { enable = data.analogBusSharingEnable; });
  return enable;
}

u32 tClient::getSimulation(tStatus2&) { return 1; }

void tClient::setSimulation(u32 enable, tStatus2& status) {
  // Accepting 1 changes nothing, as getSimulation answers 1 in any case. Every other value is
  // refused, 2 as well as 0.
  if (enable != 1) refuse(348, status);
}

nQVVANT100::tObject* tClient::queryInterface(const nQVVANT100::tClass&, tStatus2&) { return nullptr; }

i32 tClient::getPowerBudgetOverride(tStatus2& status) {
  i32 limit = 0;
  withModel(*this, status, [&](auto& model) { limit = model.getRelayDriveLimitOverrideRef(status); });
  return limit;
}

void tClient::setPowerBudgetOverride(i32 limit, tStatus2& status) {
  // The getter returns a reference, so the assignment writes into the model itself, where
  // getPowerBudgetOverride reads it back.
  withModel(*this, status, [&](auto& model) { model.getRelayDriveLimitOverrideRef(status) = limit; });
}

// From here on the methods record a failure and leave their output arguments as they were, and
// those with a u32 result return 0. A caller has to look at the status before it uses a result.
void tClient::immediateRelayOperations(tRelayActions&, tStatus2& status) { refuse(45, status); }
void tClient::getRelayStates(tRelayStateActions&, tStatus2& status) { refuse(94, status); }
void tClient::getRelayCounts(tRelayStateActions&, tStatus2& status) { refuse(106, status); }
u32 tClient::getNumberOfSwitchChannels(tStatus2& status) { return refuse(241, status); }
void tClient::getSettlingTimes(u32&, u32&, tStatus2& status) { refuse(299, status); }
u32 tClient::getPwrDownLatchRelaysAfterSettling(tStatus2& status) { return refuse(310, status); }
void tClient::setPwrDownLatchRelaysAfterSettling(u32, tStatus2& status) { refuse(323, status); }
void tClient::getSwitchState(tSwitchState&, tStatus2& status) { refuse(361, status); }
void tClient::getCurrentConnections(const tName&, u32&, tConnectionLists&, tStatus2& status) { refuse(387, status); }
void tClient::getAnalogBusList(const tName&, std::vector<tNames>&, tStatus2& status) { refuse(400, status); }
void tClient::setRelayCount(const tName&, u32, tStatus2& status) { refuse(413, status); }
void tClient::getBrannetDeviceValue(u32&, tStatus2& status) { refuse(492, status); }
void tClient::getAnalogBusLineChannels(tName&, tName&, tStatus2& status) { refuse(505, status); }
void tClient::getMarkedChannelNames(tName&, tStatus2& status) { refuse(517, status); }
u32 tClient::getAutoConnectABWhenScanning(tStatus2& status) { return refuse(528, status); }
void tClient::setAutoConnectABWhenScanning(u32, tStatus2& status) { refuse(542, status); }
void tClient::getMuxListForSFP(const tName&, std::vector<tNames>&, tStatus2& status) { refuse(558, status); }
void tClient::getHasSlowCommDevice(u32&, tStatus2& status) { refuse(570, status); }
void tClient::setExtTrigOutPullEnable(u32, tStatus2& status) { refuse(582, status); }
u32 tClient::getExtTrigOutPullEnable(tStatus2& status) { return refuse(593, status); }
void tClient::getScanlistMemoryInfo(u32&, u32&, u32&, tStatus2& status) { refuse(608, status); }
u32 tClient::getU32Attribute10003(tStatus2& status) { return refuse(619, status); }
void tClient::upgradeFPGACode(const std::string&, tStatus2& status) { refuse(632, status); }
void tClient::getBootFlashContents(std::vector<u32>&, tStatus2& status) { refuse(644, status); }
f64 tClient::getOnBoardTemperatureInDegreesCelsius(tStatus2& status) {
  refuse(655, status);
  // Not the 0 that refuse returns, which could pass for a real reading.
  return kNoTemperature;
}
void tClient::getInsertionLossInDB(const tName&, f64, f64&, f64&, tStatus2& status) { refuse(671, status); }
void tClient::getRelayClosedCount(const tName&, u32&, tStatus2& status) { refuse(684, status); }
void tClient::getCurrentOrLazyConnections(const tName&, i32, u32&, tConnectionLists&, tStatus2& status) {
  refuse(735, status);
}
tGUID tClient::getDeviceGUID(tStatus2& status) {
  refuse(744, status);
  return {};
}

}  // namespace nRELVO100
