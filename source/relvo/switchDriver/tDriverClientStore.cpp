// What the client takes from the store and the topology files: its resets, and the figures of the switch.

#include <algorithm>

#include "common/stringConversions.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/autoConnect.h"
#include "relvo/switchDriver/driverClientUnit.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/switchDriver/tDriverClient.h"
#include "relvo/switchDriver/tSwitchStateInitializer.h"
#include "relvo/topology/tTopology.h"
#include "relvo/vrxWrappers/storeFailures.h"
#include "relvo/vrxWrappers/vrxClient.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit = kDriverClientUnit;
// Both failures of a pair carry the same status; the number tells a store that reported a failure
// from one that gave back nothing without reporting any.
constexpr tFailure kResetStoreFailed{kStatusStoreUnavailable, kUnit, 237};
constexpr tFailure kResetStoreMissing{kStatusStoreUnavailable, kUnit, 245};
constexpr tFailure kNotForTerminalBlock{kStatusTopologyNotForTerminalBlock, kUnit, 316};
constexpr u32 kUnknownChannelLine = 1152;
constexpr tFailure kCountStoreFailed{kStatusStoreUnavailable, kUnit, 1307};
constexpr tFailure kCountStoreMissing{kStatusStoreUnavailable, kUnit, 1315};

// Only the reset asks for these configurations; getNumberOfRelays opens the store with no flags.
constexpr u32 kResetStoreFlags = kVRXSharedConfiguration | kVRXCurrentConfiguration;

bool contains(const tNames& names, const tName& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The store's own failure gives way to the client's.
IvrxConfigurationEZPtr openStore(const tName& system, u32 flags, const tFailure& failed, const tFailure& missing,
                                 tStatus2& status) {
  // Returns before an earlier failure of the caller could be taken for the store's and replaced
  // below.
  if (status.isFatal()) return {};
  IvrxConfigurationEZPtr configuration = getVRXConfiguration(system.c_str(), flags, status);
  if (!configuration) replaceFailure(status.isFatal() ? failed : missing, status);
  return configuration;
}

// An invalid one on a failure.
const tVRXTopology& findTopology(const tVRXSwitchCapabilities& capabilities, const tName& name, tStatus2& status) {
  const i32 index = capabilities.getTopologyIndex(name, status);
  if (index < 0) reportUnknownTopologyName(name, kUnit.component, kUnit.file, __LINE__, status);
  return capabilities.getTopologyElementAt(static_cast<u32>(index), status);
}

// Calls read only if the name was found and nothing has failed, so a result that needs a value on
// failure must be set beforehand. read must not keep the references it gets, as they come from
// stored.
template <typename tRead>
void readStoredTopology(const tVRXSwitch& stored, const tName& name, tStatus2& status, tRead read) {
  const tVRXSwitchCapabilities& capabilities = stored.getSwitchCapabilities(status);
  const tVRXTopology& found = findTopology(capabilities, name, status);
  if (status.isNotFatal()) read(capabilities, found);
}

// May throw std::bad_alloc.
void checkTerminalBlock(const tGUID& device, const tVRXSwitch& stored, const tName& topology, tStatus2& status) {
  const tVRXTerminalBlock block = stored.getConnectedTerminalBlock(status);
  // Without a valid terminal block there is nothing the topology could conflict with.
  if (!block.isValid()) return;
  const tName blockName = block.getDisplayName(status);
  if (!contains(stored.getValidTopologiesForTerminalBlock(block.getGUID(status), status), topology)) {
    kNotForTerminalBlock.record(
        describeDevice(device).set(kUsageTopology, topology).set(kUsageTerminalBlock, blockName), status);
  }
}

}  // namespace

// Resets to the topology the store holds for the switch. The store is opened under the proxy's
// host name, while deviceResetWithNewTopology leaves that to tVRXSwitch.
void tDriverClient::deviceReset(tStatus2& status) {
  proxy.require(status);
  guarded(status, [&] {
    tName system;
    nQVRUNE::narrowToWideDefault(proxy.get()->getHostName(), system, status);
    const IvrxConfigurationEZPtr configuration =
        openStore(system, kResetStoreFlags, kResetStoreFailed, kResetStoreMissing, status);
    // Must stay below configuration, which it gets as a bare pointer: declared in this order,
    // configuration is destroyed last.
    tVRXSwitch stored;
    stored.initialize(device, configuration.get(), status);
    resetWithTopology(stored.getSwitchCapabilities(status).getTopologyDisplayName(status), stored, status);
  });
}

// The resolved name must be a topology of this switch and fit a connected terminal block before
// anything is sent. From there on only the resolved name is used, as the argument may be
// kConfiguredTopology.
void tDriverClient::deviceResetWithNewTopology(const tName& topology, tStatus2& status) {
  proxy.require(status);
  guarded(status, [&] {
    const tVRXSwitch stored(device, status);
    const tName resolved = core.resolveTopologyName(topology, status);
    // Called for its failure alone; the topology it returns is not needed.
    findTopology(stored.getSwitchCapabilities(status), resolved, status);
    checkTerminalBlock(device, stored, resolved, status);
    resetWithTopology(resolved, stored, status);
  });
}

// May throw std::bad_alloc.
void tDriverClient::resetWithTopology(const tName& topology, const tVRXSwitch& stored, tStatus2& status) {
  tSwitchState state(kRegisterBasedRelayStateClass, status);
  // Constructing this object is what fills state, so it has to come before writeModuleState.
  const tSwitchStateInitializer filled(stored, topology, state, status);
  tGrowableBlock request;
  writeModuleState(stored.getModuleID(status), kRegisterBasedRelayStateClass, state, request, status);
  // Nothing has been sent yet, so the dirty bit is left alone too.
  if (status.isFatal()) return;

  // After a failed request nobody knows what the device is like, which is a change as well.
  const bool changed = askValues<u32, 1>(proxy, kControlResetWithState, &request, status)[0] != 0 || status.isFatal();
  // changed is already settled, so a failure of this call alone does not set the dirty bit. A
  // reply of 0 without a failure gave false; a reply of 1, or a failed request, gave true.
  sendAutoConnectSetting(stored, proxy, status);
  // Runs with its own status, because the bit must also be set when status is fatal by now.
  if (changed) withOwnStatus(status, nQVSTOVAI100::setSwitchDirtyBit);
}

void tDriverClient::setSettlingTime(f64 seconds, tStatus2& status) {
  proxy.require(status);
  guarded(status, [&] {
    const f64 minimum =
        tVRXSwitch(device, status).getSwitchCapabilities(status).getSettlingTimeMinimumInSeconds(status);
    core.setSettlingTime(seconds, minimum, status);
  });
}

// Answered from the store, so no proxy is required. The count is the length of the list of relay
// names, narrowed with a check because a size may exceed a u32.
u32 tDriverClient::getNumberOfRelays(tStatus2& status) {
  return guarded(status, [&] {
    const IvrxConfigurationEZPtr configuration = openStore({}, 0, kCountStoreFailed, kCountStoreMissing, status);
    tVRXSwitch stored;
    stored.initialize(device, configuration.get(), status);
    tNames relays;
    stored.getSwitchCapabilities(status).getRelayNames(relays, status);
    return checkedNarrowToU32(relays.size(), status);
  });
}

template <typename tRead>
void tDriverClient::readTopology(const tName& topology, tStatus2& status, tRead read) {
  guarded(status, [&] {
    const tName resolved = core.resolveTopologyName(topology, status);
    // The temporary tVRXSwitch lives until readStoredTopology returns, which is long enough for
    // read.
    readStoredTopology(tVRXSwitch(device, status), resolved, status, read);
  });
}

// Joins two sources: the device says which topology it is in, for which the proxy is required, and
// the store gives the figures of that topology.
template <typename tRead>
void tDriverClient::readCurrentTopology(tStatus2& status, tRead read) {
  proxy.require(status);
  guarded(status, [&] {
    const tVRXSwitch stored(device, status);
    tName current;
    core.getCurrentTopology(current, status);
    readStoredTopology(stored, current, status, read);
  });
}

// A channel counts as known if the current topology lists it as load, source or reserved for
// routing. For another name read does not run, and the caller's starting value stands.
template <typename tRead>
void tDriverClient::readTopologyOfChannel(const tName& channel, tStatus2& status, tRead read) {
  readCurrentTopology(status, [&](const tVRXSwitchCapabilities& capabilities, const tVRXTopology& topology) {
    if (!contains(topology.getLoadChannels(status), channel) &&
        !contains(topology.getSourceChannels(status), channel) &&
        !contains(topology.getReservedForRoutingChannels(status), channel)) {
      return reportUnknownChannelName(device, channel, kUnit.component, kUnit.file, kUnknownChannelLine, status);
    }
    read(capabilities, topology);
  });
}

// The rating comes from the capabilities, not from the channel, whose name is only checked: known
// channels of one switch share a value. An unknown channel leaves 0, but a status that is fatal on
// entry leaves value as it was.
#define DEFINE_RATING(getter, storeGetter)                                                               \
  void tDriverClient::getter(const tName& channel, f64& value, tStatus2& status) {                       \
    if (status.isNotFatal()) value = 0;                                                                  \
    readTopologyOfChannel(channel, status,                                                               \
                          [&](auto& capabilities, auto&) { value = capabilities.storeGetter(status); }); \
  }
FOR_EACH_RATING(DEFINE_RATING)

u32 tDriverClient::getWireMode(const tName& channel, tStatus2& status) {
  u32 wires = 0;
  // The wire count belongs to the topology, so its channels all give the same number; an unknown
  // channel gives 0.
  readTopologyOfChannel(channel, status,
                        [&](auto&, auto& topology) { wires = topology.getNumberOfWiresPerChannel(status); });
  return wires;
}

u32 tDriverClient::getNumberOfRows(tStatus2& status) {
  u32 rows = 0;
  readCurrentTopology(status, [&](auto&, auto& topology) { rows = topology.getNumberOfRows(status); });
  return rows;
}

u32 tDriverClient::getNumberOfColumns(tStatus2& status) {
  u32 columns = 0;
  readCurrentTopology(status, [&](auto&, auto& topology) { columns = topology.getNumberOfColumns(status); });
  return columns;
}

u32 tDriverClient::getNumberOfBanks(const tName& topology, tStatus2& status) {
  u32 banks = 0;
  readTopology(topology, status, [&](auto&, auto& found) { banks = found.getNumberOfBanks(status); });
  // A failure gives UINT32_MAX here, whereas the row and column counts start from 0 and keep it if
  // the topology is not found.
  return status.isFatal() ? UINT32_MAX : banks;
}

// The lists come from the topology file. The store only supplies what leads to it, the switch name
// and the file name, and the next two methods work the same way.
void tDriverClient::getMuxListForSFP(const tName& topology, std::vector<tNames>& muxes, tStatus2& status) {
  readTopology(topology, status, [&](auto& capabilities, auto& found) {
    tTopology::getMuxListForSFP(capabilities.getTopologySwitchDevice(status), found.getFileName(status), muxes, status);
  });
}

void tDriverClient::getAnalogBusList(const tName& topology, std::vector<tNames>& buses, tStatus2& status) {
  readTopology(topology, status, [&](auto& capabilities, auto& found) {
    tTopology::getAnalogBusList(capabilities.getTopologySwitchDevice(status), found.getFileName(status), buses, status);
  });
}

void tDriverClient::getInitiallyConnectedChannelState(const tName& topology, tNames& connections, tStatus2& status) {
  readTopology(topology, status, [&](auto& capabilities, auto& found) {
    const tName switchName = capabilities.getTopologySwitchDevice(status);
    tTopology::getInitiallyConnectedChannelState(switchName, switchName, found.getFileName(status), connections,
                                                 status);
  });
}

}  // namespace nRELVO100
