/*
 * Forwards the switch operations to a tDriverClientImpl that the derived class provides through
 * getCore. The core is fetched anew on each call and not kept here. When getCore gives null,
 * nothing is forwarded: outputs stay as the caller left them, and operations with a result return
 * a fixed fallback. Such a fallback can look like a real answer, so callers have to rely on the
 * status.
 */
#include "relvo/switchDriver/tCoreBackedClient.h"

namespace nRELVO100 {

void tCoreBackedClient::immediateTerminalOperations(tTerminalActions& actions, tStatus2& status) {
  if (auto* const core = getCore(status)) core->immediateTerminalOperations(actions, status);
}

void tCoreBackedClient::immediateRelayOperations(tRelayActions& actions, tStatus2& status) {
  if (auto* const core = getCore(status)) core->immediateRelayOperations(actions, status);
}

void tCoreBackedClient::disconnectAll(tStatus2& status) {
  if (auto* const core = getCore(status)) core->disconnectAll(status);
}

void tCoreBackedClient::findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status) {
  if (auto* const core = getCore(status)) core->findPathOnly(actions, capability, status);
}

void tCoreBackedClient::waitForSettling(tStatus2& status) {
  if (auto* const core = getCore(status)) core->waitForSettling(status);
}

// Without a core the answer is 0, the same as for a switch that has not settled, so a loop that
// waits on this must also watch the status.
u32 tCoreBackedClient::checkIfSettled(tStatus2& status) {
  auto* const core = getCore(status);
  return core ? core->checkIfSettled(status) : 0;
}

void tCoreBackedClient::getCurrentTopology(tName& topology, tStatus2& status) {
  if (auto* const core = getCore(status)) core->getCurrentTopology(topology, status);
}

void tCoreBackedClient::getRelayStates(tRelayStateActions& relays, tStatus2& status) {
  if (auto* const core = getCore(status)) core->getRelayStates(relays, status);
}

void tCoreBackedClient::getRelayCounts(tRelayStateActions& relays, tStatus2& status) {
  if (auto* const core = getCore(status)) core->getRelayCounts(relays, status);
}

void tCoreBackedClient::setUsageToSource(const tName& channel, tStatus2& status) {
  if (auto* const core = getCore(status)) core->setUsageToSource(channel, status);
}

void tCoreBackedClient::setUsageToLoad(const tName& channel, tStatus2& status) {
  if (auto* const core = getCore(status)) core->setUsageToLoad(channel, status);
}

void tCoreBackedClient::setUsageToReservedForRouting(const tName& channel, tStatus2& status) {
  if (auto* const core = getCore(status)) core->setUsageToReservedForRouting(channel, status);
}

// Without a core the usage reads as kChannelLoad, which is also a real usage.
tSwitchChannelUsage tCoreBackedClient::getUsage(const tName& channel, tStatus2& status) {
  auto* const core = getCore(status);
  return core ? core->getUsage(channel, status) : nQVTQXA100::kChannelLoad;
}

u32 tCoreBackedClient::getNumberOfSwitchChannels(tStatus2& status) {
  auto* const core = getCore(status);
  return core ? core->getNumberOfSwitchChannels(status) : 0;
}

// seconds is not written without a core, so the caller should give it a value first.
void tCoreBackedClient::getSettlingTime(f64& seconds, tStatus2& status) {
  if (auto* const core = getCore(status)) core->getSettlingTime(seconds, status);
}

u32 tCoreBackedClient::getPwrDownLatchRelaysAfterSettling(tStatus2& status) {
  auto* const core = getCore(status);
  return core ? core->getPwrDownLatchRelaysAfterSettling(status) : 0;
}

void tCoreBackedClient::setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status) {
  if (auto* const core = getCore(status)) core->setPwrDownLatchRelaysAfterSettling(enable, status);
}

u32 tCoreBackedClient::getSimulation(tStatus2& status) {
  auto* const core = getCore(status);
  return core ? core->getSimulation(status) : 0;
}

void tCoreBackedClient::setSimulation(u32 enable, tStatus2& status) {
  if (auto* const core = getCore(status)) core->setSimulation(enable, status);
}

void tCoreBackedClient::getSwitchState(tSwitchState& state, tStatus2& status) {
  if (auto* const core = getCore(status)) core->getSwitchState(state, status);
}

// The same core operation as in getCurrentOrLazyConnections, with lazy fixed at 0. A change to the
// core's parameters affects both.
void tCoreBackedClient::getCurrentConnections(const tName& topology, u32& matches, tConnectionLists& connections,
                                              tStatus2& status) {
  if (auto* const core = getCore(status)) core->getCurrentConnections(topology, 0, matches, connections, status);
}

void tCoreBackedClient::setRelayCount(const tName& relay, u32 count, tStatus2& status) {
  if (auto* const core = getCore(status)) core->setRelayCount(relay, count, status);
}

// The fallback is 0 here; tBrannetDeviceDriverClient overrides this and turns a failure into -1.
i32 tCoreBackedClient::getPowerBudgetOverride(tStatus2& status) {
  auto* const core = getCore(status);
  return core ? core->getPowerBudgetOverride(status) : 0;
}

void tCoreBackedClient::setPowerBudgetOverride(i32 limit, tStatus2& status) {
  if (auto* const core = getCore(status)) core->setPowerBudgetOverride(limit, status);
}

// matches and connections are filled by the core alone, so without one they keep their old
// contents.
void tCoreBackedClient::getCurrentOrLazyConnections(const tName& topology, i32 lazy, u32& matches,
                                                    tConnectionLists& connections, tStatus2& status) {
  if (auto* const core = getCore(status)) core->getCurrentConnections(topology, lazy, matches, connections, status);
}

// The core's own getDeviceGUID takes no status, so a failure can come only from getCore. The
// result is then a default-constructed tGUID.
tGUID tCoreBackedClient::getDeviceGUID(tStatus2& status) {
  auto* const core = getCore(status);
  return core ? core->getDeviceGUID() : tGUID();
}

}  // namespace nRELVO100
