#pragma once

#include <memory>

#include "relvo/switchDriver/ratings.h"
#include "relvo/switchDriver/tDriverClientImpl.h"
#include "relvo/switchDriver/tSwitchNetworkVersion.h"

namespace nRELVO100 {

class tDriverClientImmediateModeClientWrapper;
class tVRXSwitch;

// The client of a switch that the store and its topology files describe. The switch operations mean what they do in
// iImmediateModeClient, which queryInterface gives for this client. One caller at a time.
class RELVOU_API tDriverClient : public virtual nQVBROD120::iDriverClient,
                                 public virtual nQVBROD100::iDriverClientCompatibilityAdapter,
                                 public tSwitchNetworkVersion {
  OBJECT_CLASS(tDriverClient, iDriverClient, iDriverClientCompatibilityAdapter, iNetworkVersion)

 public:
  tDriverClient();
  ~tDriverClient() override;

  virtual void selfCalibrate(tStatus2& status);

  // A topology that the connected terminal block does not support is kStatusTopologyNotForTerminalBlock.
  virtual void deviceResetWithNewTopology(const tName& topology, tStatus2& status);

  virtual void immediateTerminalOperations(tTerminalActions& actions, tStatus2& status);
  virtual void immediateRelayOperations(tRelayActions& actions, tStatus2& status);
  virtual void disconnectAll(tStatus2& status);
  virtual void getRelayStates(tRelayStateActions& relays, tStatus2& status);
  virtual void getRelayCounts(tRelayStateActions& relays, tStatus2& status);
  virtual void getRelayNames(tName& names, tStatus2& status);
  virtual u32 getNumberOfRelays(tStatus2& status);

  void initialize(nQVBROD120::iDriverProxy& source, tStatus2& status) override;
  void selfTest(tStatus2& status) override;

  // To the configured topology.
  void deviceReset(tStatus2& status) override;

  tObject* queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) override;
  void disableDriver(tStatus2& status) override;
  void enableDriver(tStatus2& status) override;

  // Null before initialize.
  nQVBROD120::iDriverProxy* getDriverProxy() const;

  // Answered by the driver.
  void findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status);
  void waitForSettling(tStatus2& status);
  u32 checkIfSettled(tStatus2& status);
  void getSwitchState(tSwitchState& state, tStatus2& status);
  void getCurrentTopology(tName& topology, tStatus2& status);
  void getCurrentConnections(const tName& topology, u32& matches, tConnectionLists& connections, tStatus2& status);
  void getSwitchChannelNames(tName& names, tStatus2& status);
  void getRelayNames2(const std::string& relayStateClass, tName& names, tStatus2& status);
  void getSwitchChannelNames2(const std::string& relayStateClass, tName& names, tStatus2& status);
  u32 getNumberOfSwitchChannels(tStatus2& status);
  void setRelayCount(const tName& relay, u32 count, tStatus2& status);
  void setUsageToSource(const tName& channel, tStatus2& status);
  void setUsageToLoad(const tName& channel, tStatus2& status);
  void setUsageToReservedForRouting(const tName& channel, tStatus2& status);
  tSwitchChannelUsage getUsage(const tName& channel, tStatus2& status);
  void getSettlingTime(f64& seconds, tStatus2& status);
  void setSettlingTime(f64 seconds, tStatus2& status);
  u32 getPwrDownLatchRelaysAfterSettling(tStatus2& status);
  void setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status);
  u32 getSimulation(tStatus2& status);
  void setSimulation(u32 enable, tStatus2& status);
  i32 getPowerBudgetOverride(tStatus2& status);
  void setPowerBudgetOverride(i32 limit, tStatus2& status);
  u32 getAutoConnectABWhenScanning(tStatus2& status);
  void setAutoConnectABWhenScanning(u32 enable, tStatus2& status);
  u32 getExtTrigOutPullEnable(tStatus2& status);
  void setExtTrigOutPullEnable(u32 enable, tStatus2& status);
  void getHasSlowCommDevice(u32& isSlow, tStatus2& status);
  void getScanlistMemoryInfo(u32& first, u32& second, u32& third, tStatus2& status);
  void upgradeFPGACode(const std::string& imagePath, tStatus2& status);
  void getBootFlashContents(std::vector<u32>& contents, tStatus2& status);

  // Answered by the store, for the topology that the driver has now. The channel must be one of that topology.
  FOR_EACH_RATING(DECLARE_RATING)
  u32 getWireMode(const tName& channel, tStatus2& status);
  u32 getNumberOfRows(tStatus2& status);
  u32 getNumberOfColumns(tStatus2& status);

  // Answered by the store and the topology files alone.
  u32 getNumberOfBanks(const tName& topology, tStatus2& status);
  void getMuxListForSFP(const tName& topology, std::vector<tNames>& muxes, tStatus2& status);
  void getAnalogBusList(const tName& topology, std::vector<tNames>& buses, tStatus2& status);
  void getInitiallyConnectedChannelState(const tName& topology, tNames& connections, tStatus2& status);

 protected:
  const tGUID& getDeviceGUID() const { return device; }

 private:
  void resetWithTopology(const tName& topology, const tVRXSwitch& stored, tStatus2& status);

  // These call the reader with the switch's capabilities and a topology of them, unless there is a failure.
  template <typename tRead>
  void readTopology(const tName& topology, tStatus2& status, tRead read);
  template <typename tRead>
  void readCurrentTopology(tStatus2& status, tRead read);
  template <typename tRead>
  void readTopologyOfChannel(const tName& channel, tStatus2& status, tRead read);

  tGUID device;
  tControlProxy proxy;
  tDriverClientImpl core;
  // Null while there is no memory for it; initialize tries again, and fails with -50352 if it still cannot make it.
  std::unique_ptr<tDriverClientImmediateModeClientWrapper> wrapper;
};

}  // namespace nRELVO100
