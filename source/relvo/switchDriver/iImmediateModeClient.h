#pragma once

#include <string>
#include <vector>

#include "relvo/connectionState/actions.h"

namespace nRELVO100 {

class tSwitchState;

using nQVTQXA100::tPathCapability;
using nQVTQXA100::tSwitchChannelUsage;

// Stands for the topology that the store has configured, wherever a client takes the name of one.
inline constexpr char16_t kConfiguredTopology[] = u"Configured Topology";

// The temperature that comes with a failure.
inline constexpr f64 kNoTemperature = -1.0;

// Everything that can be asked of one switch. An operation that the device lacks is kStatusNotSupported.
//
// A client serves one caller at a time. Flags are u32, times are in seconds unless their names say otherwise, and lists
// of names in one text are in natural order with ", " between them.
class RELVOU_API iImmediateModeClient : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iImmediateModeClient)

 public:
  virtual void deviceResetWithNewTopology(const tName& topology, tStatus2& status) = 0;
  virtual void immediateTerminalOperations(tTerminalActions& actions, tStatus2& status) = 0;
  virtual void immediateRelayOperations(tRelayActions& actions, tStatus2& status) = 0;
  virtual void disconnectAll(tStatus2& status) = 0;

  // Replaces the actions by the routes found, and connects nothing.
  virtual void findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status) = 0;

  virtual void waitForSettling(tStatus2& status) = 0;
  virtual u32 checkIfSettled(tStatus2& status) = 0;
  virtual void getCurrentTopology(tName& topology, tStatus2& status) = 0;
  virtual void getRelayStates(tRelayStateActions& relays, tStatus2& status) = 0;
  virtual void getRelayCounts(tRelayStateActions& relays, tStatus2& status) = 0;
  virtual void getRelayNames(tName& names, tStatus2& status) = 0;
  virtual void getSwitchChannelNames(tName& names, tStatus2& status) = 0;

  virtual void setUsageToSource(const tName& channel, tStatus2& status) = 0;
  virtual void setUsageToLoad(const tName& channel, tStatus2& status) = 0;
  virtual void setUsageToReservedForRouting(const tName& channel, tStatus2& status) = 0;
  virtual tSwitchChannelUsage getUsage(const tName& channel, tStatus2& status) = 0;
  virtual void setAnlgBusSharingEnable(const tName& channel, u32 enable, tStatus2& status) = 0;
  virtual u32 getAnlgBusSharingEnable(const tName& channel, tStatus2& status) = 0;

  virtual u32 getNumberOfRelays(tStatus2& status) = 0;
  virtual u32 getNumberOfRows(tStatus2& status) = 0;
  virtual u32 getNumberOfColumns(tStatus2& status) = 0;
  virtual u32 getNumberOfBanks(const tName& topology, tStatus2& status) = 0;
  virtual u32 getNumberOfSwitchChannels(tStatus2& status) = 0;
  virtual u32 getWireMode(const tName& channel, tStatus2& status) = 0;

  virtual void getBandwidth(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getImpedance(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxACCarryPower(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxDCCarryPower(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxACSwitchingPower(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxDCSwitchingCurrent(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxACSwitchingCurrent(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxDCCarryCurrent(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxACCarryCurrent(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxDCSwitchingPower(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxDCVoltage(const tName& channel, f64& value, tStatus2& status) = 0;
  virtual void getMaxACVoltage(const tName& channel, f64& value, tStatus2& status) = 0;

  virtual void getSettlingTime(f64& seconds, tStatus2& status) = 0;
  virtual void setSettlingTime(f64 seconds, tStatus2& status) = 0;
  virtual void getSettlingTimes(u32& closeMicroseconds, u32& openMicroseconds, tStatus2& status) = 0;
  virtual u32 getPwrDownLatchRelaysAfterSettling(tStatus2& status) = 0;
  virtual void setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status) = 0;
  virtual u32 getSimulation(tStatus2& status) = 0;
  virtual void setSimulation(u32 enable, tStatus2& status) = 0;
  virtual void getSwitchState(tSwitchState& state, tStatus2& status) = 0;
  virtual nQVVANT100::tObject* queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) = 0;

  // The ids in the lists are those of the current topology; matches says whether that is the one named.
  virtual void getCurrentConnections(const tName& topology, u32& matches, tConnectionLists& connections,
                                     tStatus2& status) = 0;

  virtual void getAnalogBusList(const tName& topology, std::vector<tNames>& buses, tStatus2& status) = 0;
  virtual void setRelayCount(const tName& relay, u32 count, tStatus2& status) = 0;

  // No client uses the class name.
  virtual void getRelayNames2(const std::string& relayStateClass, tName& names, tStatus2& status) = 0;
  virtual void getSwitchChannelNames2(const std::string& relayStateClass, tName& names, tStatus2& status) = 0;

  virtual i32 getPowerBudgetOverride(tStatus2& status) = 0;
  virtual void setPowerBudgetOverride(i32 limit, tStatus2& status) = 0;
  virtual void getBrannetDeviceValue(u32& value, tStatus2& status) = 0;

  // The channels that can be shared over the analog bus with their lines, by ascending line, and the channels that the
  // topology marks for routing. These three texts have "," between their entries.
  virtual void getAnalogBusLineChannels(tName& channels, tName& lines, tStatus2& status) = 0;
  virtual void getMarkedChannelNames(tName& channels, tStatus2& status) = 0;

  virtual u32 getAutoConnectABWhenScanning(tStatus2& status) = 0;
  virtual void setAutoConnectABWhenScanning(u32 enable, tStatus2& status) = 0;
  virtual void getMuxListForSFP(const tName& topology, std::vector<tNames>& muxes, tStatus2& status) = 0;
  virtual void getHasSlowCommDevice(u32& isSlow, tStatus2& status) = 0;
  virtual void setExtTrigOutPullEnable(u32 enable, tStatus2& status) = 0;
  virtual u32 getExtTrigOutPullEnable(tStatus2& status) = 0;
  virtual void getScanlistMemoryInfo(u32& first, u32& second, u32& third, tStatus2& status) = 0;
  virtual void getInitiallyConnectedChannelState(const tName& topology, tNames& connections, tStatus2& status) = 0;
  virtual u32 getSupportsMulticardDevices(tStatus2& status) = 0;
  virtual u32 getNumberOfCards(tStatus2& status) = 0;
  virtual u32 getU32Attribute10003(tStatus2& status) = 0;
  virtual void upgradeFPGACode(const std::string& imagePath, tStatus2& status) = 0;

  // Appends one element a byte.
  virtual void getBootFlashContents(std::vector<u32>& contents, tStatus2& status) = 0;

  virtual f64 getOnBoardTemperatureInDegreesCelsius(tStatus2& status) = 0;
  virtual void getInsertionLossInDB(const tName& name, f64 hertz, f64& lossInDB, f64& degreesCelsius,
                                    tStatus2& status) = 0;
  virtual void getRelayClosedCount(const tName& relay, u32& count, tStatus2& status) = 0;
  virtual void getCurrentOrLazyConnections(const tName& topology, i32 lazy, u32& matches, tConnectionLists& connections,
                                           tStatus2& status) = 0;
  virtual tGUID getDeviceGUID(tStatus2& status) = 0;
};

// A client that answers from a model of its own, with no driver behind it.
class RELVOU_API iDriverlessImmediateModeClient : public virtual iImmediateModeClient {
  OBJECT_CLASS(iDriverlessImmediateModeClient, iImmediateModeClient)
};

}  // namespace nRELVO100
