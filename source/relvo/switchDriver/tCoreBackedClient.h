#pragma once

#include "relvo/switchDriver/tDriverClientImpl.h"

namespace nRELVO100 {

// The immediate-mode operations that every client with a driver hands straight to its protocol core.
class RELVOU_API tCoreBackedClient : public virtual iImmediateModeClient {
 public:
  void immediateTerminalOperations(tTerminalActions& actions, tStatus2& status) override;
  void immediateRelayOperations(tRelayActions& actions, tStatus2& status) override;
  void disconnectAll(tStatus2& status) override;
  void findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status) override;
  void waitForSettling(tStatus2& status) override;
  u32 checkIfSettled(tStatus2& status) override;
  void getCurrentTopology(tName& topology, tStatus2& status) override;
  void getRelayStates(tRelayStateActions& relays, tStatus2& status) override;
  void getRelayCounts(tRelayStateActions& relays, tStatus2& status) override;
  void setUsageToSource(const tName& channel, tStatus2& status) override;
  void setUsageToLoad(const tName& channel, tStatus2& status) override;
  void setUsageToReservedForRouting(const tName& channel, tStatus2& status) override;
  tSwitchChannelUsage getUsage(const tName& channel, tStatus2& status) override;
  u32 getNumberOfSwitchChannels(tStatus2& status) override;
  void getSettlingTime(f64& seconds, tStatus2& status) override;
  u32 getPwrDownLatchRelaysAfterSettling(tStatus2& status) override;
  void setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status) override;
  u32 getSimulation(tStatus2& status) override;
  void setSimulation(u32 enable, tStatus2& status) override;
  void getSwitchState(tSwitchState& state, tStatus2& status) override;
  void getCurrentConnections(const tName& topology, u32& matches, tConnectionLists& connections,
                             tStatus2& status) override;
  void setRelayCount(const tName& relay, u32 count, tStatus2& status) override;
  i32 getPowerBudgetOverride(tStatus2& status) override;
  void setPowerBudgetOverride(i32 limit, tStatus2& status) override;
  void getCurrentOrLazyConnections(const tName& topology, i32 lazy, u32& matches, tConnectionLists& connections,
                                   tStatus2& status) override;
  tGUID getDeviceGUID(tStatus2& status) override;

 protected:
  // Null, with a failure in the status, when the operation must not go on.
  virtual tDriverClientImpl* getCore(tStatus2& status) = 0;
};

}  // namespace nRELVO100
