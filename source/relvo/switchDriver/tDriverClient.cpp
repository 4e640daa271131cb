// What the client has the driver answer. What it takes from the store is in tDriverClientStore.cpp.

#include "relvo/switchDriver/tDriverClient.h"

#include "platform/objects/registration.h"
#include "platform/os/files.h"
#include "relvo/switchDriver/driverClientUnit.h"
#include "relvo/switchDriver/requests.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/switchDriver/tDriverClientImmediateModeClientWrapper.h"

REGISTER_CLASS(nRELVO100::tDriverClient)

namespace nRELVO100 {
namespace {

constexpr tFailure kNoControlProxy{kStatusCannotHandle, kDriverClientUnit, 109};
constexpr tFailure kCannotOpenImage{kStatusCannotOpenFile, kDriverClientUnit, 1424};
constexpr tFailure kTooManyOpenFiles{kStatusTooManyOpenFiles, kDriverClientUnit, __LINE__};
constexpr tFailure kCannotFindImageEnd{kStatusCannotSeekFile, kDriverClientUnit, 1432};
constexpr tFailure kBadImageSize{kStatusBadFileSize, kDriverClientUnit, 1442};
constexpr tFailure kCannotRewindImage{kStatusCannotSeekFile, kDriverClientUnit, 1451};
constexpr tFailure kImageCutShort{kStatusBadFileSize, kDriverClientUnit, 1471};

constexpr u32 kLargestImage = UINT32_MAX - sizeof(u32);  // It shares a block with its size.
constexpr u32 kFirstBootFlashSize = 524288;

// May throw std::bad_alloc.
void readImage(const std::string& path, std::vector<u8>& image, tStatus2& status) {
  nOS::tOpenFailure failure;
  const nOS::tFile file = nOS::openForReading(path, &failure);
  if (!file) {
    return (failure.outcome == nOS::tOpenOutcome::kExhausted ? kTooManyOpenFiles : kCannotOpenImage).record(status);
  }
  if (!nOS::seek(file.get(), 0, SEEK_END)) return kCannotFindImageEnd.record(status);
  const i64 size = nOS::tell(file.get());
  if (size <= 0 || size > kLargestImage) return kBadImageSize.record(status);
  if (!nOS::seek(file.get(), 0, SEEK_SET)) return kCannotRewindImage.record(status);

  image.resize(static_cast<std::size_t>(size));
  if (std::fread(image.data(), 1, image.size(), file.get()) != image.size()) kImageCutShort.record(status);
}

tFixedBlock askBootFlash(tControlProxy& proxy, u32 size, tStatus2& status) {
  tFixedBlock request(sizeof size);
  request.writeU32(size, status);
  tFixedBlock reply(size);
  proxy.control(kControlGetBootFlash, &request, &reply, status);
  return reply;
}

}  // namespace

tDriverClient::tDriverClient() : wrapper(new (std::nothrow) tDriverClientImmediateModeClientWrapper(*this)) {}

tDriverClient::~tDriverClient() = default;

void tDriverClient::initialize(nQVBROD120::iDriverProxy& source, tStatus2& status) {
  if (status.isFatal()) return;
  device = source.getDeviceGUID();
  proxy.obtainFrom(source, status);
  proxy.require(kNoControlProxy, status);
  core.initialize(source, status);
  guarded(status, [&] {
    if (!wrapper) wrapper = std::make_unique<tDriverClientImmediateModeClientWrapper>(*this);
    wrapper->setCore(core);
  });
}

nQVVANT100::tObject* tDriverClient::queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (isOneOf<iDriverClient, iDriverClientCompatibilityAdapter, iNetworkVersion>(wanted)) return this;
  return isOneOf<iImmediateModeClient>(wanted) ? wrapper.get() : nullptr;
}

nQVBROD120::iDriverProxy* tDriverClient::getDriverProxy() const { return proxy.get(); }

void tDriverClient::selfCalibrate(tStatus2& status) { core.selfCalibrate(status); }

void tDriverClient::selfTest(tStatus2& status) { core.selfTest(status); }

void tDriverClient::disableDriver(tStatus2& status) { proxy.control(kControlDisableDriver, status); }

void tDriverClient::enableDriver(tStatus2& status) { proxy.control(kControlEnableDriver, status); }

void tDriverClient::immediateTerminalOperations(tTerminalActions& actions, tStatus2& status) {
  core.immediateTerminalOperations(actions, status);
}

void tDriverClient::immediateRelayOperations(tRelayActions& actions, tStatus2& status) {
  core.immediateRelayOperations(actions, status);
}

void tDriverClient::disconnectAll(tStatus2& status) { core.disconnectAll(status); }

void tDriverClient::findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status) {
  core.findPathOnly(actions, capability, status);
}

void tDriverClient::waitForSettling(tStatus2& status) { core.waitForSettling(status); }

u32 tDriverClient::checkIfSettled(tStatus2& status) { return core.checkIfSettled(status); }

void tDriverClient::getSwitchState(tSwitchState& state, tStatus2& status) { core.getSwitchState(state, status); }

void tDriverClient::getCurrentTopology(tName& topology, tStatus2& status) { core.getCurrentTopology(topology, status); }

void tDriverClient::getCurrentConnections(const tName& topology, u32& matches, tConnectionLists& connections,
                                          tStatus2& status) {
  core.getCurrentConnections(topology, 0, matches, connections, status);
}

void tDriverClient::getRelayNames(tName& names, tStatus2& status) {
  core.getRelayNames(kRegisterBasedRelayStateClass, names, status);
}

void tDriverClient::getSwitchChannelNames(tName& names, tStatus2& status) {
  core.getSwitchChannelNames(kRegisterBasedRelayStateClass, names, status);
}

void tDriverClient::getRelayNames2(const std::string&, tName& names, tStatus2& status) {
  core.getRelayNames(kRegisterBasedRelayStateClass, names, status);
}

void tDriverClient::getSwitchChannelNames2(const std::string&, tName& names, tStatus2& status) {
  core.getSwitchChannelNames(kRegisterBasedRelayStateClass, names, status);
}

u32 tDriverClient::getNumberOfSwitchChannels(tStatus2& status) { return core.getNumberOfSwitchChannels(status); }

void tDriverClient::getRelayStates(tRelayStateActions& relays, tStatus2& status) {
  core.getRelayStates(relays, status);
}

void tDriverClient::getRelayCounts(tRelayStateActions& relays, tStatus2& status) {
  core.getRelayCounts(relays, status);
}

void tDriverClient::setRelayCount(const tName& relay, u32 count, tStatus2& status) {
  core.setRelayCount(relay, count, status);
}

void tDriverClient::setUsageToSource(const tName& channel, tStatus2& status) { core.setUsageToSource(channel, status); }

void tDriverClient::setUsageToLoad(const tName& channel, tStatus2& status) { core.setUsageToLoad(channel, status); }

void tDriverClient::setUsageToReservedForRouting(const tName& channel, tStatus2& status) {
  core.setUsageToReservedForRouting(channel, status);
}

tSwitchChannelUsage tDriverClient::getUsage(const tName& channel, tStatus2& status) {
  return core.getUsage(channel, status);
}

void tDriverClient::getSettlingTime(f64& seconds, tStatus2& status) { core.getSettlingTime(seconds, status); }

u32 tDriverClient::getPwrDownLatchRelaysAfterSettling(tStatus2& status) {
  return core.getPwrDownLatchRelaysAfterSettling(status);
}

void tDriverClient::setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status) {
  core.setPwrDownLatchRelaysAfterSettling(enable, status);
}

u32 tDriverClient::getSimulation(tStatus2& status) { return core.getSimulation(status); }

void tDriverClient::setSimulation(u32 enable, tStatus2& status) { core.setSimulation(enable, status); }

i32 tDriverClient::getPowerBudgetOverride(tStatus2& status) { return core.getPowerBudgetOverride(status); }

void tDriverClient::setPowerBudgetOverride(i32 limit, tStatus2& status) { core.setPowerBudgetOverride(limit, status); }

u32 tDriverClient::getAutoConnectABWhenScanning(tStatus2& status) {
  return askValue<u32>(proxy, kControlGetAutoConnect, status);
}

void tDriverClient::setAutoConnectABWhenScanning(u32 enable, tStatus2& status) {
  sendValue(proxy, kControlSetAutoConnect, enable, status);
}

u32 tDriverClient::getExtTrigOutPullEnable(tStatus2& status) {
  return askValue<u32>(proxy, kControlGetTriggerPullEnable, status);
}

void tDriverClient::setExtTrigOutPullEnable(u32 enable, tStatus2& status) {
  sendValue(proxy, kControlSetTriggerPullEnable, enable, status);
}

void tDriverClient::getHasSlowCommDevice(u32& isSlow, tStatus2& status) {
  deliver(askValue<u32>(proxy, kControlGetHasSlowCommDevice, status), isSlow, status);
}

void tDriverClient::getScanlistMemoryInfo(u32& first, u32& second, u32& third, tStatus2& status) {
  const auto values = askValues<u32, 3>(proxy, kControlGetScanlistMemoryInfo, nullptr, status);
  deliver(values[0], first, status);
  deliver(values[1], second, status);
  deliver(values[2], third, status);
}

void tDriverClient::upgradeFPGACode(const std::string& imagePath, tStatus2& status) {
  guarded(status, [&] {
    std::vector<u8> image;
    readImage(imagePath, image, status);
    const auto size = static_cast<u32>(image.size());
    tFixedBlock request(sizeof size + size);
    request.writeU32(size, status);
    request.writeBytes(image, status);
    proxy.control(kControlUpgradeFPGACode, &request, nullptr, status);
  });
}

void tDriverClient::getBootFlashContents(std::vector<u32>& contents, tStatus2& status) {
  guarded(status, [&] {
    tFixedBlock reply = askBootFlash(proxy, kFirstBootFlashSize, status);
    if (status.getCode() == kStatusReplyTooLarge) {
      status.clear();
      const u32 needed = reply.readU32(status);
      reply = askBootFlash(proxy, needed, status);
    }
    const std::span<const u8> bytes = reply.readBytes(reply.getCapacity(), status);
    contents.insert(contents.end(), bytes.begin(), bytes.end());
  });
}

}  // namespace nRELVO100
