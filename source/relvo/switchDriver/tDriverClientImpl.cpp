#include "relvo/switchDriver/tDriverClientImpl.h"

#include <functional>
#include <map>
#include <set>

#include "common/naturalOrder.h"
#include "platform/ranges/ranges.h"
#include "platform/text/utf8.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/requests.h"
#include "relvo/switchDriver/tTimeBaseConversion.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(source\relvo\switchDriver\tDriverClientImpl)"};
constexpr tFailure kNoControlProxy{kStatusCannotHandle, kUnit, 89};
constexpr tFailure kStateTooLarge{kStatusReplyTooLarge, kUnit, 385};
constexpr tFailure kPathsTooLarge{kStatusReplyTooLarge, kUnit, 472};
constexpr tFailure kTopologyNameTooLarge{kStatusReplyTooLarge, kUnit, 571};
constexpr tFailure kNamesCollide{kStatusCannotHandle, kUnit, 797};
constexpr tFailure kConnectionsTooLarge{kStatusReplyTooLarge, kUnit, 1041};
constexpr tFailure kBadFrequency{kStatusCannotHandle, kUnit, __LINE__};

constexpr u32 kFirstPathsReplySize = 3840;
constexpr u32 kFirstTopologyReplySize = 128;
constexpr u32 kFirstConnectionsReplySize = 3072;

constexpr f64 kDegreesPerUnit = 0.25;
constexpr f64 kAttenuationUnitsPerDB = -100'000'000.0;
constexpr f64 kHertzPerKilohertz = 1000.0;

// Asks until the reply fits. A request block can be read only once, so each attempt makes its own in send(reply).
template <typename tSend, typename tRead>
void askSized(u32& replySize, const tFailure& tooLarge, tStatus2& status, tSend send, tRead readPayload) {
  constexpr int kAttempts = 3;
  constexpr u32 kSmallestReply = 8;
  constexpr f32 kHeadroom = 1.25f;

  guarded(status, [&] {
    for (int attempt = 0; attempt < kAttempts && status.isNotFatal(); ++attempt) {
      tFixedBlock reply(replySize);
      send(reply);
      if (reply.readU32(status) != 0) return readPayload(reply);

      const u32 needed = reply.readU32(status);
      const f32 larger = static_cast<f32>(needed) * kHeadroom;
      if (larger >= 0x1p32f) break;
      if (needed >= kSmallestReply) replySize = static_cast<u32>(larger);
    }
    tooLarge.record(status);
  });
}

template <typename tActions>
tGrowableBlock requestOf(const tActions& actions, tStatus2& status) {
  tGrowableBlock request;
  actions.write(request, status);
  return request;
}

tGrowableBlock settlingWaitRequest(tStatus2& status) {
  return guarded(status, [&] { return requestOf(tRelayActions{tRelayAction(tAction(tAction::kSettle))}, status); });
}

void askAboutRelays(tControlProxy& proxy, tControlCode code, tRelayStateActions& relays, tStatus2& status) {
  tGrowableBlock request = requestOf(relays, status);
  tFixedBlock reply(request.getBufferSize());
  proxy.control(code, &request, &reply, status);
  if (status.isNotFatal()) relays.read(reply, status);
}

// May throw std::bad_alloc.
std::unique_ptr<nQVRANJ200::iRange<f64>> readSettlingRange(const tGUID& device, f64 minimum, tStatus2& status) {
  using namespace nQVRANJ200;
  constexpr tCoercion kCoercion{tCoercion::kRoundUp, tCoercion::kRefuse, tCoercion::kForgiveRoundingError};

  const tVRXSwitch stored(device, status);
  const tVRXSwitchCapabilities& capabilities = stored.getSwitchCapabilities(status);
  if (capabilities.getSettlingTimeRangeValidationType(status) != 0) {
    const std::vector<f64> values = capabilities.getSettlingTimeRangeArray(status);
    return tRangeFactory::getRangeInstancePtr(tDiscreteRangeDescription{values.data(), values.size(), kCoercion},
                                              status);
  }
  const f64 maximum = capabilities.getSettlingTimeMaximumInSeconds(status);
  const f64 interval = capabilities.getSettlingTimeIntervalInSeconds(status);
  return tRangeFactory::getRangeInstancePtr(tIntervalRangeDescription{minimum, maximum, interval, kCoercion}, status);
}

// The item that the function gives for each element, with the separator between them.
template <typename tRange, typename tItemOf>
tName join(const tRange& elements, std::u16string_view separator, tItemOf itemOf) {
  tName text;
  std::u16string_view before;
  for (const auto& element : elements) {
    (text += before) += itemOf(element);
    before = separator;
  }
  return text;
}

template <typename tTable>
void joinSortedKeys(const tTable& table, tName& text, tStatus2& status) {
  guarded(status, [&] {
    text.clear();
    std::set<tName, decltype(&naturalLess)> sorted(naturalLess);
    for (const auto& entry : table) sorted.insert(entry.first);
    if (sorted.size() < table.size()) return kNamesCollide.record(status);
    text = join(sorted, u", ", std::identity());
  });
}

}  // namespace

void tDriverClientImpl::initialize(nQVBROD120::iDriverProxy& source, tStatus2& status) {
  if (status.isFatal()) return;
  device = source.getDeviceGUID();
  proxy.obtainFrom(source, status);
  proxy.require(kNoControlProxy, status);
}

void tDriverClientImpl::selfCalibrate(tStatus2& status) { proxy.control(kControlSelfCalibrate, status); }

void tDriverClientImpl::selfTest(tStatus2& status) { proxy.control(kControlSelfTest, status); }

void tDriverClientImpl::disconnectAll(tStatus2& status) {
  tGrowableBlock empty;
  proxy.control(kControlDisconnectAll, &empty, nullptr, status);
}

void tDriverClientImpl::immediateTerminalOperations(const tTerminalActions& actions, tStatus2& status) {
  tGrowableBlock request = requestOf(actions, status);
  proxy.control(kControlTerminalOperations, &request, nullptr, status);
}

void tDriverClientImpl::immediateRelayOperations(const tRelayActions& actions, tStatus2& status) {
  tGrowableBlock request = requestOf(actions, status);
  proxy.control(kControlRelayOperations, &request, nullptr, status);
}

void tDriverClientImpl::findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status) {
  const auto send = [&](tFixedBlock& reply) {
    tGrowableBlock request = requestOf(actions, status);
    proxy.control(kControlFindPath, &request, &reply, status);
  };
  u32 replySize = kFirstPathsReplySize;
  askSized(replySize, kPathsTooLarge, status, send, [&](tFixedBlock& reply) {
    deliver(static_cast<tPathCapability>(reply.readU32(status)), capability, status);
    actions.read(reply, status);
  });
}

void tDriverClientImpl::waitForSettling(tStatus2& status) {
  tGrowableBlock request = settlingWaitRequest(status);
  proxy.control(kControlWaitForSettling, &request, nullptr, status);
}

u32 tDriverClientImpl::checkIfSettled(tStatus2& status) {
  tGrowableBlock request = settlingWaitRequest(status);
  return askValues<u32, 1>(proxy, kControlCheckIfSettled, &request, status)[0];
}

void tDriverClientImpl::getSwitchState(tSwitchState& state, tStatus2& status) {
  const auto send = [&](tFixedBlock& reply) { proxy.control(kControlGetSwitchState, nullptr, &reply, status); };
  askSized(switchStateReplySize, kStateTooLarge, status, send,
           [&](tFixedBlock& reply) { state.deserialize(reply, status); });
}

void tDriverClientImpl::getCurrentTopology(tName& topology, tStatus2& status) {
  const auto send = [&](tFixedBlock& reply) { proxy.control(kControlGetCurrentTopology, nullptr, &reply, status); };
  u32 replySize = kFirstTopologyReplySize;
  askSized(replySize, kTopologyNameTooLarge, status, send,
           [&](tFixedBlock& reply) { deliver<tName>(reply.readWideString(status), topology, status); });
}

void tDriverClientImpl::getCurrentConnections(const tName& topology, i32 lazy, u32& matches,
                                              tConnectionLists& connections, tStatus2& status) {
  proxy.require(status);
  const tName expected = resolveTopologyName(topology, status);
  const auto send = [&](tFixedBlock& reply) {
    tFixedBlock request(sizeof lazy);
    request.writeI32(lazy, status);
    proxy.control(kControlGetConnections, &request, &reply, status);
  };
  u32 replySize = kFirstConnectionsReplySize;
  askSized(replySize, kConnectionsTooLarge, status, send, [&](tFixedBlock& reply) {
    deliver<u32>(tName(reply.readWideString(status)) == expected, matches, status);
    readConnectionLists(reply, connections, status);
  });
}

void tDriverClientImpl::getRelayNames(std::string_view relayStateClass, tName& names, tStatus2& status) {
  guarded(status, [&] {
    tSwitchState state(relayStateClass, status);
    getSwitchState(state, status);
    joinSortedNames(state.getRelayNamesAndIDRef(status).getMapRef(status), names, status);
  });
}

void tDriverClientImpl::getSwitchChannelNames(std::string_view relayStateClass, tName& names, tStatus2& status) {
  guarded(status, [&] {
    tSwitchState state(relayStateClass, status);
    getSwitchState(state, status);
    joinSortedNames(state.getSwitchChannelsRef(status).getMapRef(status), names, status);
  });
}

u32 tDriverClientImpl::getNumberOfSwitchChannels(tStatus2& status) {
  return askValue<u32>(proxy, kControlGetNumberOfChannels, status);
}

void tDriverClientImpl::getRelayStates(tRelayStateActions& relays, tStatus2& status) {
  askAboutRelays(proxy, kControlGetRelayStates, relays, status);
}

void tDriverClientImpl::getRelayCounts(tRelayStateActions& relays, tStatus2& status) {
  askAboutRelays(proxy, kControlGetRelayCounts, relays, status);
}

void tDriverClientImpl::setRelayCount(const tName& relay, u32 count, tStatus2& status) {
  sendNamedValue(proxy, kControlSetRelayCount, relay, count, status);
}

void tDriverClientImpl::getRelayClosedCount(const tName& relay, u32& count, tStatus2& status) {
  if (status.isFatal()) return;
  count = UINT32_MAX;
  deliver(askNamedValue<u32>(proxy, kControlGetRelayClosedCount, relay, status), count, status);
}

void tDriverClientImpl::setUsageToSource(const tName& channel, tStatus2& status) {
  sendNamedValue(proxy, kControlSetUsage, channel, nQVTQXA100::kChannelSource, status);
}

void tDriverClientImpl::setUsageToLoad(const tName& channel, tStatus2& status) {
  sendNamedValue(proxy, kControlSetUsage, channel, nQVTQXA100::kChannelLoad, status);
}

void tDriverClientImpl::setUsageToReservedForRouting(const tName& channel, tStatus2& status) {
  sendNamedValue(proxy, kControlSetUsage, channel, nQVTQXA100::kChannelReservedForRouting, status);
}

tSwitchChannelUsage tDriverClientImpl::getUsage(const tName& channel, tStatus2& status) {
  const i32 usage = askNamedValue<i32>(proxy, kControlGetUsage, channel, status);
  return status.isFatal() ? nQVTQXA100::kChannelLoad : static_cast<tSwitchChannelUsage>(usage);
}

void tDriverClientImpl::setSettlingTime(f64 seconds, f64 minimum, tStatus2& status) {
  guarded(status, [&] {
    if (!proxy.require(status)) return;
    const auto range = readSettlingRange(device, minimum, status);
    if (range) range->coerce(seconds, nQVTQXA100::kAttributeSettlingTime, status);
    sendValue(proxy, kControlSetSettlingTime, settlingTimeToMicroseconds(seconds, status), status);
  });
}

void tDriverClientImpl::getSettlingTime(f64& seconds, tStatus2& status) {
  deliver(kMicroseconds.timeBaseToSeconds(askValue<u32>(proxy, kControlGetSettlingTime, status)), seconds, status);
}

u32 tDriverClientImpl::getPwrDownLatchRelaysAfterSettling(tStatus2& status) {
  return askValue<u32>(proxy, kControlGetPowerDownRelays, status);
}

void tDriverClientImpl::setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status) {
  sendValue(proxy, kControlSetPowerDownRelays, enable, status);
}

u32 tDriverClientImpl::getSimulation(tStatus2& status) { return askValue<u32>(proxy, kControlGetSimulation, status); }

void tDriverClientImpl::setSimulation(u32 enable, tStatus2& status) {
  sendValue(proxy, kControlSetSimulation, enable, status);
}

i32 tDriverClientImpl::getPowerBudgetOverride(tStatus2& status) {
  return askValue<i32>(proxy, kControlGetPowerBudgetOverride, status);
}

void tDriverClientImpl::setPowerBudgetOverride(i32 limit, tStatus2& status) {
  sendValue(proxy, kControlSetPowerBudgetOverride, limit, status);
}

f64 tDriverClientImpl::getOnBoardTemperatureInDegreesCelsius(tStatus2& status) {
  const i32 temperature = askValue<i32>(proxy, kControlGetTemperature, status);
  return status.isFatal() ? kNoTemperature : temperature * kDegreesPerUnit;
}

void tDriverClientImpl::getInsertionLossInDB(const tName& name, f64 hertz, f64& lossInDB, f64& degreesCelsius,
                                             tStatus2& status) {
  if (status.isFatal()) return;
  lossInDB = degreesCelsius = 0;
  const f64 kilohertz = hertz / kHertzPerKilohertz;
  if (!(hertz >= 0 && kilohertz < 0x1p32)) return kBadFrequency.record(status);

  tGrowableBlock request;
  request.writeWideString(name, status);
  request.writeU32(static_cast<u32>(kilohertz), status);
  tFixedBlock reply(sizeof(u32) + sizeof(i32));
  proxy.control(kControlGetInsertionLoss, &request, &reply, status);
  const u32 attenuation = reply.readU32(status);
  const i32 temperature = reply.readI32(status);
  deliver(attenuation / kAttenuationUnitsPerDB, lossInDB, status);
  deliver(temperature * kDegreesPerUnit, degreesCelsius, status);
}

tName tDriverClientImpl::resolveTopologyName(const tName& topology, tStatus2& status) const {
  return guarded(status, [&] {
    if (topology != kConfiguredTopology) return topology;
    return tVRXSwitch(device, status).getSwitchCapabilities(status).getTopologyDisplayName(status);
  });
}

void tDriverClientImpl::joinSortedNames(const tRelayInformationMap& relays, tName& text, tStatus2& status) {
  joinSortedKeys(relays, text, status);
}

void tDriverClientImpl::joinSortedNames(const tSwitchChannelDataMap& channels, tName& text, tStatus2& status) {
  joinSortedKeys(channels, text, status);
}

void tDriverClientImpl::getAnalogBusLineLists(const tSwitchState& state, tName& channels, tName& lines,
                                              tName& reservedChannels, tStatus2& status) {
  guarded(status, [&] {
    channels = lines = reservedChannels = {};
    std::map<u32, tName> channelOfLine;
    tNames reserved;
    for (const auto& [name, channel] : state.getSwitchChannelsRef(status).getMapRef(status)) {
      std::vector<u32> ownLines;
      if (channel.shareable) channel.getAnalogBusLines(state.getRelayNamesAndIDRef(status), ownLines, status);
      if (status.isFatal()) return;
      if (!ownLines.empty()) channelOfLine.emplace(ownLines.front(), name);
      if (channel.reservedForRouting) reserved.push_back(name);
    }
    channels = join(channelOfLine, u",", [](const auto& entry) { return entry.second; });
    lines =
        join(channelOfLine, u",", [](const auto& entry) { return nQVTQXS100::fromUTF8(std::to_string(entry.first)); });
    reservedChannels = join(reserved, u",", std::identity());
  });
}

}  // namespace nRELVO100
