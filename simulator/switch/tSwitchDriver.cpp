#include "simulator/switch/tSwitchDriver.h"

#include <algorithm>

#include "platform/objects/registration.h"
#include "platform/store/storageSessions.h"
#include "relvo/pathManager/tPathManager.h"
#include "simulator/switch/connections.h"
#include "simulator/switch/families.h"

REGISTER_CLASS(nSimulator::tSwitchDriver)

namespace nSimulator {
namespace {

using namespace nQVTQXA100;
using nQVBROD100::tGrowableControlParameterBlock;

constexpr tReportingUnit kUnit = simulatorUnit("tSwitchDriver");
constexpr tFailure kUnknownCode{kStatusNotSupported, kUnit, __LINE__};
constexpr tFailure kNoTemperatureSensor{kStatusNotSupported, kUnit, __LINE__};
constexpr tFailure kNotInitialized{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kRemoved{kStatusCardMissing, kUnit, __LINE__};
constexpr tFailure kDisabled{kStatusDriverDisabled, kUnit, __LINE__};
constexpr tFailure kRelaysDisagree{kStatusSelfTestFailed, kUnit, __LINE__};
constexpr tFailure kUnknownUsage{kStatusValueOutOfRange, kUnit, __LINE__};
constexpr tFailure kUnknownDriveLimit{kStatusValueOutOfRange, kUnit, __LINE__};

constexpr i32 kQuarterDegrees = 25 * 4;
constexpr u8 kErasedFlash = 0xFF;

// 0.05 dB, and 0.001 dB more for each megahertz, in units of 1e-8 dB.
u32 insertionLossAt(u32 kilohertz) {
  return static_cast<u32>(std::min<u64>(5'000'000 + u64{kilohertz} * 100, UINT32_MAX));
}

bool movesRelays(u32 code) {
  return code == kControlResetWithState || code == kControlReset || code == kControlTerminalOperations ||
         code == kControlRelayOperations || code == kControlDisconnectAll;
}

bool isSimulatedInStore(const tGUID& device, tStatus2& status) {
  const nQVSTOV100::tScopedStorageSession session(nQVSTOV100::tURL(), status);
  return nQVSTOV100::tStorageSessionReaderWithLock(session.get(), status).isSimulated(device.getPlain(), status);
}

// Failures that name a channel or a relay cannot know whose it is.
void addDevice(const tGUID& device, tStatus2& status) {
  auto* const description = nQVVANT100::objectCast<tDescription>(status.getDescription());
  tStatus2 dropped;
  if (description && !description->find(kUsageDevice))
    guarded(dropped, [&] { description->set(kUsageDevice, device); });
}

template <typename tList>
tList readList(iObjectReader& request, tStatus2& status) {
  tList list;
  list.read(request, status);
  return list;
}

// A request that is cut short must not set anything to 0.
void readSetting(iObjectReader& request, u32& setting, tStatus2& status) {
  const u32 value = request.readU32(status);
  if (status.isNotFatal()) setting = value;
}

void writeWords(iObjectWriter& reply, std::initializer_list<u32> words, tStatus2& status) {
  for (const u32 word : words) reply.writeU32(word, status);
}

template <typename tWrite>
void writeSized(iControlParameterBlock& reply, tStatus2& status, tWrite writePayload) {
  tGrowableControlParameterBlock whole;
  whole.writeU32(1, status);
  writePayload(whole);
  if (whole.getBufferSize() > reply.getCapacity()) return writeWords(reply, {0, whole.getBufferSize()}, status);
  reply.writeBytes(whole.getBuffer(), status);
}

// The channel that a request starts with. Its data is the state's only while the status is good.
struct tChannel {
  tChannel(iObjectReader& request, tSwitchState& state, tStatus2& status)
      : name(request.readWideString(status)),
        data(state.getSwitchChannelsRef(status).getSwitchChannelDataRef(name, status)),
        matrix(state.getConnectionStateMatrixRef(status)) {}

  void setUsage(u32 usage, tStatus2& status) {
    if (usage != kChannelSource && usage != kChannelLoad && usage != kChannelReservedForRouting) {
      kUnknownUsage.record(tDescription().set(kUsageChannel, name).set(kUsageRequestedValue, usage), status);
    }
    if (status.isNotFatal()) data.setUsage(name, matrix, static_cast<tSwitchChannelUsage>(usage), status);
  }

  const tName name;
  tSwitchChannelData& data;
  const tConnectionStateMatrix& matrix;
};

// The topology files of a Brannet device say which channels are meant for routing, and nothing of settling.
void completeState(const tCardSet& cards, tSwitchState& state, tStatus2& status) {
  tTimingInfo& timing = state.getTimingInfoRef(status);
  if (timing.getMaxSettlingTime(status) == tTimingInfo::kNotSet) {
    timing.setCloseSettlingTime(cards.closeSettlingTime, status);
    timing.setOpenSettlingTime(cards.openSettlingTime, status);
  }

  const tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
  for (const tName& name : matrix.getChannelNames()) {
    tSwitchChannelData& channel = state.getSwitchChannelsRef(status).getSwitchChannelDataRef(name, status);
    if (channel.reservedForRouting) channel.setUsage(name, matrix, kChannelReservedForRouting, status);
  }
}

}  // namespace

void tSwitchDriver::open(const tGUID& newDevice, tStatus2& status) {
  guarded(status, [&] {
    device = newDevice;
    simulation = isSimulatedInStore(device, status);
    cards = findCards(device, status);
    if (status.isFatal()) return addDevice(device, status);
    bus.emplace(cards ? tAnalogBus::of(cards->carrier) : std::make_shared<tAnalogBus>(), device,
                cards ? cards->firstSlot : 0);
  });
}

void tSwitchDriver::control(u32 code, tBlock& request, tBlock& reply, tStatus2& status) {
  guarded(status, [&] {
    if (cards && bus->isDetached()) return kRemoved.record(tDescription(), status);
    if (isDisabled && movesRelays(code)) return kDisabled.record(tDescription(), status);
    if (controlDevice(code, request, reply, status) || (cards && controlCards(code, reply, status))) return;
    if (!theSwitch) return kNotInitialized.record(tDescription(), status);
    if (controlSwitching(code, request, reply, status) || controlState(code, request, reply, status)) return;
    kUnknownCode.record(tDescription(), status);
  });
  if (status.isFatal()) addDevice(device, status);
}

bool tSwitchDriver::controlDevice(u32 code, tBlock& request, tBlock& reply, tStatus2& status) {
  switch (code) {
    case kControlInitialize: initialize(request, status); break;
    case kControlSelfCalibrate: break;
    case kControlDisableDriver: isDisabled = true; break;
    case kControlEnableDriver: isDisabled = false; break;
    case kControlSetSimulation: readSetting(request, simulation, status); break;
    case kControlGetSimulation: reply.writeU32(simulation, status); break;
    case kControlSetAutoConnect: readSetting(request, options.autoConnectAnalogBus, status); break;
    case kControlGetAutoConnect: reply.writeU32(options.autoConnectAnalogBus, status); break;
    case kControlSetTriggerPullEnable: readSetting(request, options.triggerPullEnable, status); break;
    case kControlGetTriggerPullEnable: reply.writeU32(options.triggerPullEnable, status); break;
    case kControlGetHasSlowCommDevice: reply.writeU32(settings.hasSlowCommunication, status); break;
    case kControlGetScanlistMemoryInfo: writeWords(reply, {0, 0, 0}, status); break;
    case kControlGetU32Attribute10003: reply.writeU32(0, status); break;
    case kControlGetBootFlash: getBootFlash(request.readU32(status), reply, status); break;
    case kControlUpgradeFPGACode: {
      const std::span<const u8> image = request.readBytes(request.readU32(status), status);
      if (status.isNotFatal()) bootFlash = std::vector<u8>(image.begin(), image.end());
      break;
    }
    case kControlGetTemperature:
      if (!settings.hasOverTemperatureSensor) kNoTemperatureSensor.record(tDescription(), status);
      reply.writeI32(kQuarterDegrees, status);
      break;
    case kControlSelfTest:
      if (theSwitch && !theSwitch->relaysMatchModel(status)) kRelaysDisagree.record(tDescription(), status);
      break;
    case kControlReset:
      if (theSwitch) reset(theSwitch->copyInitialState(status), *hardware, status);
      break;
    default: return false;
  }
  return true;
}

bool tSwitchDriver::controlCards(u32 code, tBlock& reply, tStatus2& status) {
  switch (code) {
    case kControlGetBrannetIdentity: writeWords(reply, {cards->modelID, cards->count}, status); break;
    case kControlGetSettlingTimes:
      writeWords(reply, {cards->closeSettlingTime, cards->openSettlingTime}, status);
      break;
    case kControlGetBrannetDeviceValue: reply.writeU32(cards->firstSlot, status); break;
    default: return false;
  }
  return true;
}

bool tSwitchDriver::controlSwitching(u32 code, tBlock& request, tBlock& reply, tStatus2& status) {
  switch (code) {
    case kControlTerminalOperations: {
      auto actions = readList<tTerminalActions>(request, status);
      theSwitch->operateTerminals(actions, status);
      break;
    }
    case kControlRelayOperations: theSwitch->operateRelays(readList<tRelayActions>(request, status), status); break;
    case kControlWaitForSettling: theSwitch->operateRelays({tRelayAction(tAction(tAction::kSettle))}, status); break;
    case kControlCheckIfSettled: reply.writeU32(1, status); break;
    case kControlDisconnectAll: theSwitch->disconnectAll(status); break;
    case kControlResetWithState: resetWithState(request, reply, status); break;
    case kControlFindPath: findPath(request, reply, status); break;
    case kControlGetConnections: getConnections(request, reply, status); break;
    case kControlGetRelayStates:
    case kControlGetRelayCounts: readRelays(request, reply, status); break;
    case kControlGetRelayClosedCount:
    case kControlSetRelayCount: {
      tRelay* const relay = theSwitch->findRelay(request.readWideString(status), status);
      if (!relay) break;
      code == kControlSetRelayCount ? readSetting(request, relay->closures, status)
                                    : reply.writeU32(relay->closures, status);
      break;
    }
    case kControlTakeExecutedWords: hardware->takeExecutedWords(reply, status); break;
    default: return false;
  }
  return true;
}

bool tSwitchDriver::controlState(u32 code, tBlock& request, tBlock& reply, tStatus2& status) {
  tSwitchState& state = theSwitch->getState(status);
  tTimingInfo& timing = state.getTimingInfoRef(status);
  switch (code) {
    case kControlGetSwitchState: writeSized(reply, status, [&](tBlock& to) { state.serialize(to, status); }); break;
    case kControlGetCurrentTopology:
      writeSized(reply, status, [&](tBlock& to) { to.writeWideString(state.getTopologyNameRef(status), status); });
      break;
    case kControlSetSettlingTime: timing.setCloseSettlingTime(request.readU32(status), status); break;
    case kControlGetSettlingTime: reply.writeU32(timing.getCloseSettlingTime(status), status); break;
    case kControlSetPowerDownRelays: state.setPwrDownLatchRelaysAfterSettling(request.readU32(status), status); break;
    case kControlGetPowerDownRelays: reply.writeU32(state.getPwrDownLatchRelaysAfterSettling(status), status); break;
    case kControlSetPowerBudgetOverride: setDriveLimit(request.readI32(status), status); break;
    case kControlGetPowerBudgetOverride: reply.writeI32(state.getRelayDriveLimitOverrideRef(status), status); break;
    case kControlGetNumberOfChannels:
      reply.writeU32(static_cast<u32>(state.getSwitchChannelsRef(status).getMapRef(status).size()), status);
      break;
    case kControlSetUsage: {
      tChannel channel(request, state, status);
      channel.setUsage(request.readU32(status), status);
      break;
    }
    case kControlGetUsage: reply.writeI32(tChannel(request, state, status).data.usage, status); break;
    case kControlSetBusSharing: {
      tChannel channel(request, state, status);
      channel.data.setAnalogBusSharingEnable(channel.name, channel.matrix, request.readU32(status) != 0, status);
      break;
    }
    case kControlGetBusSharing:
      reply.writeU32(tChannel(request, state, status).data.analogBusSharingEnable, status);
      break;
    case kControlGetInsertionLoss: {
      const tChannel anyChannel(request, state, status);
      reply.writeU32(insertionLossAt(request.readU32(status)), status);
      reply.writeI32(kQuarterDegrees, status);
      break;
    }
    default: return false;
  }
  return true;
}

void tSwitchDriver::initialize(tBlock& request, tStatus2& status) {
  const auto word = [&] { return request.readU32(status); };
  const tSettingWords newSettings{word(), word(), word(), word(), word(), word(), word(), word(), word()};
  std::unique_ptr<tHardware> newHardware =
      createHardware(request.readString(status), newSettings.productNumber, status);
  if (!newHardware) return;
  reset(readState(request, status), *newHardware, status);
  if (status.isFatal()) return;
  hardware = std::move(newHardware);
  settings = newSettings;
}

// The reply comes first, since a reset cannot be taken back.
void tSwitchDriver::resetWithState(tBlock& request, tBlock& reply, tStatus2& status) {
  std::unique_ptr<tSwitchState> state = readState(request, status);
  reply.writeU32(state->getTopologyNameRef(status) != theSwitch->getState(status).getTopologyNameRef(status), status);
  reset(std::move(state), *hardware, status);
}

std::unique_ptr<tSwitchState> tSwitchDriver::readState(tBlock& request, tStatus2& status) const {
  request.readU32(status);  // the module id
  auto state = std::make_unique<tSwitchState>(request.readString(status), status);
  state->deserialize(request, status);
  if (cards && status.isNotFatal()) completeState(*cards, *state, status);
  return state;
}

void tSwitchDriver::reset(std::unique_ptr<tSwitchState> state, tHardware& target, tStatus2& status) {
  if (status.isFatal()) return;
  auto newSwitch = std::make_unique<tSwitch>(std::move(state), target, *bus, device, status);
  if (status.isFatal()) return;
  theSwitch = std::move(newSwitch);
  options = {};
}

void tSwitchDriver::readRelays(tBlock& request, tBlock& reply, tStatus2& status) {
  auto questions = readList<tRelayStateActions>(request, status);
  for (tRelayStateAction& question : questions) {
    const tRelay* const relay = theSwitch->findRelay(question.relayName, status);
    if (!relay) return;
    question.relayPosition = relay->isClosed ? kRelayPositionClosed : kRelayPositionOpen;
    question.relayCount = relay->closures;
  }
  questions.write(reply, status);
}

void tSwitchDriver::findPath(tBlock& request, tBlock& reply, tStatus2& status) {
  auto actions = readList<tTerminalActions>(request, status);
  tPathCapability capability = kPathUnsupported;
  tPathManager::findPath(actions, capability, theSwitch->getState(status), *bus, status);
  writeSized(reply, status, [&](tBlock& to) {
    to.writeU32(capability, status);
    actions.write(to, status);
  });
}

void tSwitchDriver::getConnections(tBlock& request, tBlock& reply, tStatus2& status) {
  const tSwitchState& state = theSwitch->getState(status);
  tConnectionLists connections = state.getConnectionStateMatrixRef(status).getPaths();
  if (request.readI32(status)) {
    const tConnectionLists lazy = findLazyConnections(state, *hardware, status);
    connections.insert(connections.end(), lazy.begin(), lazy.end());
  }
  writeSized(reply, status, [&](tBlock& to) {
    to.writeWideString(state.getTopologyNameRef(status), status);
    writeConnectionLists(to, connections, status);
  });
}

// A Brannet device takes no number: with one, its encoder would refuse to move any relay.
void tSwitchDriver::setDriveLimit(i32 limit, tStatus2& status) {
  const bool isNumber = limit != tSwitchState::kDefaultDriveLimit && limit != tSwitchState::kNoDriveLimit;
  if (isNumber && (limit < 0 || cards))
    kUnknownDriveLimit.record(tDescription().set(kUsageRequestedValue, limit), status);
  i32& driveLimit = theSwitch->getState(status).getRelayDriveLimitOverrideRef(status);
  if (status.isNotFatal()) driveLimit = limit;
}

// The flash holds the last FPGA image, and is erased behind it.
void tSwitchDriver::getBootFlash(u32 size, tBlock& reply, tStatus2& status) const {
  if (size < bootFlash.size()) {
    reply.writeU32(static_cast<u32>(bootFlash.size()), status);
    return status.setCode(kStatusReplyTooLarge);
  }
  if (size > reply.getCapacity()) return status.setCode(kStatusBlockFull);
  reply.writeBytes(bootFlash, status);
  reply.writeBytes(std::vector<u8>(size - bootFlash.size(), kErasedFlash), status);
}

}  // namespace nSimulator
