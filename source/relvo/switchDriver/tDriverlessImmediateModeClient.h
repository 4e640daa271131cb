/*
 * Declares the part of a driverless client that does not depend on the kind of device. A derived
 * class supplies the switch state through getModelSwitchState, and the setting and name methods
 * read and write that state. The remaining methods give fixed answers or record a failure. All of
 * them are virtual, so a derived class can replace the ones for which it has a better answer.
 */
#pragma once

#include "relvo/switchDriver/iImmediateModeClient.h"

namespace nRELVO100 {

// What all driverless clients share: settings live in a switch state, and whatever needs hardware is refused.
class RELVOU_API tDriverlessImmediateModeClient : public virtual iDriverlessImmediateModeClient {
 public:
  // Owned by the client, and valid until its next reset. Null on a failure.
  virtual tSwitchState* getModelSwitchState(tStatus2& status) = 0;

  // Sets the closing time. setSettlingTime converts its seconds and then calls this, so an
  // override of this one covers both.
  virtual void setSettlingTimeMicroseconds(u32 microseconds, tStatus2& status);
  // The opening time can be set only in microseconds, and getSettlingTime does not report it.
  virtual void setOpenSettlingTimeMicroseconds(u32 microseconds, tStatus2& status);

  // Returns at once and leaves the status alone, as no relay has to come to rest.
  void waitForSettling(tStatus2& status) override;
  // The answer is 1, unless the status already holds a fatal failure when it is passed in.
  u32 checkIfSettled(tStatus2& status) override;
  void getCurrentTopology(tName& topology, tStatus2& status) override;
  void getRelayNames(tName& names, tStatus2& status) override;
  void getSwitchChannelNames(tName& names, tStatus2& status) override;
  // The name must be that of a channel in the model. If the lookup fails, no usage changes.
  void setUsageToSource(const tName& channel, tStatus2& status) override;
  void setUsageToLoad(const tName& channel, tStatus2& status) override;
  void setUsageToReservedForRouting(const tName& channel, tStatus2& status) override;
  tSwitchChannelUsage getUsage(const tName& channel, tStatus2& status) override;
  void setAnlgBusSharingEnable(const tName& channel, u32 enable, tStatus2& status) override;
  u32 getAnlgBusSharingEnable(const tName& channel, tStatus2& status) override;
  void getSettlingTime(f64& seconds, tStatus2& status) override;
  // Takes times from 0 to just under 4295 seconds, which is as many microseconds as fit 32 bits.
  void setSettlingTime(f64 seconds, tStatus2& status) override;
  u32 getSimulation(tStatus2& status) override;
  void setSimulation(u32 enable, tStatus2& status) override;
  // Gives null without recording a failure, whatever class is wanted, so null here does not mean
  // that something went wrong.
  nQVVANT100::tObject* queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) override;
  void getRelayNames2(const std::string& relayStateClass, tName& names, tStatus2& status) override;
  void getSwitchChannelNames2(const std::string& relayStateClass, tName& names, tStatus2& status) override;
  // The result is 0 after a failure, so check the status before taking it for a limit.
  i32 getPowerBudgetOverride(tStatus2& status) override;
  void setPowerBudgetOverride(i32 limit, tStatus2& status) override;

  // Refused.
  void immediateRelayOperations(tRelayActions& actions, tStatus2& status) override;
  void getRelayStates(tRelayStateActions& relays, tStatus2& status) override;
  void getRelayCounts(tRelayStateActions& relays, tStatus2& status) override;
  u32 getNumberOfSwitchChannels(tStatus2& status) override;
  // Refused as a pair, although the model has both times; getSettlingTime gives the closing one.
  void getSettlingTimes(u32& closeMicroseconds, u32& openMicroseconds, tStatus2& status) override;
  u32 getPwrDownLatchRelaysAfterSettling(tStatus2& status) override;
  void setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status) override;
  void getSwitchState(tSwitchState& state, tStatus2& status) override;
  void getCurrentConnections(const tName& topology, u32& matches, tConnectionLists& connections,
                             tStatus2& status) override;
  void getAnalogBusList(const tName& topology, std::vector<tNames>& buses, tStatus2& status) override;
  void setRelayCount(const tName& relay, u32 count, tStatus2& status) override;
  void getBrannetDeviceValue(u32& value, tStatus2& status) override;
  // This is the default for clients that know no analog-bus lines;
  // tDriverlessBrannetImmediateModeClient overrides it.
  void getAnalogBusLineChannels(tName& channels, tName& lines, tStatus2& status) override;
  void getMarkedChannelNames(tName& channels, tStatus2& status) override;
  u32 getAutoConnectABWhenScanning(tStatus2& status) override;
  void setAutoConnectABWhenScanning(u32 enable, tStatus2& status) override;
  void getMuxListForSFP(const tName& topology, std::vector<tNames>& muxes, tStatus2& status) override;
  void getHasSlowCommDevice(u32& isSlow, tStatus2& status) override;
  void setExtTrigOutPullEnable(u32 enable, tStatus2& status) override;
  u32 getExtTrigOutPullEnable(tStatus2& status) override;
  void getScanlistMemoryInfo(u32& first, u32& second, u32& third, tStatus2& status) override;
  u32 getU32Attribute10003(tStatus2& status) override;
  void upgradeFPGACode(const std::string& imagePath, tStatus2& status) override;
  void getBootFlashContents(std::vector<u32>& contents, tStatus2& status) override;
  f64 getOnBoardTemperatureInDegreesCelsius(tStatus2& status) override;
  void getInsertionLossInDB(const tName& name, f64 hertz, f64& lossInDB, f64& degreesCelsius,
                            tStatus2& status) override;
  void getRelayClosedCount(const tName& relay, u32& count, tStatus2& status) override;
  void getCurrentOrLazyConnections(const tName& topology, i32 lazy, u32& matches, tConnectionLists& connections,
                                   tStatus2& status) override;
  // The GUID returned is a default one that identifies no device.
  tGUID getDeviceGUID(tStatus2& status) override;
};

}  // namespace nRELVO100
