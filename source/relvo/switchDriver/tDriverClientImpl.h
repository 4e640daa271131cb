#pragma once

#include <string_view>

#include "relvo/switchDriver/iImmediateModeClient.h"
#include "relvo/switchDriver/tControlProxy.h"

namespace nRELVO100 {

class tRelayInformationMap;
class tSwitchChannelDataMap;

// The protocol core of the clients that have a driver: each routine sends one control code and hands out its reply.
// The operations mean what they do in iImmediateModeClient. One caller at a time.
class RELVOU_API tDriverClientImpl {
 public:
  virtual ~tDriverClientImpl() = default;

  void initialize(nQVBROD120::iDriverProxy& source, tStatus2& status);
  const tGUID& getDeviceGUID() const { return device; }

  void selfCalibrate(tStatus2& status);
  void selfTest(tStatus2& status);
  void disconnectAll(tStatus2& status);

  void immediateTerminalOperations(const tTerminalActions& actions, tStatus2& status);
  void immediateRelayOperations(const tRelayActions& actions, tStatus2& status);
  void findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status);
  void waitForSettling(tStatus2& status);
  u32 checkIfSettled(tStatus2& status);

  void getSwitchState(tSwitchState& state, tStatus2& status);
  void getCurrentTopology(tName& topology, tStatus2& status);
  void getCurrentConnections(const tName& topology, i32 lazy, u32& matches, tConnectionLists& connections,
                             tStatus2& status);
  void getRelayNames(std::string_view relayStateClass, tName& names, tStatus2& status);
  void getSwitchChannelNames(std::string_view relayStateClass, tName& names, tStatus2& status);
  u32 getNumberOfSwitchChannels(tStatus2& status);

  void getRelayStates(tRelayStateActions& relays, tStatus2& status);
  void getRelayCounts(tRelayStateActions& relays, tStatus2& status);
  void setRelayCount(const tName& relay, u32 count, tStatus2& status);
  void getRelayClosedCount(const tName& relay, u32& count, tStatus2& status);

  void setUsageToSource(const tName& channel, tStatus2& status);
  void setUsageToLoad(const tName& channel, tStatus2& status);
  void setUsageToReservedForRouting(const tName& channel, tStatus2& status);
  tSwitchChannelUsage getUsage(const tName& channel, tStatus2& status);

  // The time is first brought into the device's range, which the store gives but for the minimum.
  void setSettlingTime(f64 seconds, f64 minimum, tStatus2& status);
  void getSettlingTime(f64& seconds, tStatus2& status);

  u32 getPwrDownLatchRelaysAfterSettling(tStatus2& status);
  void setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status);
  u32 getSimulation(tStatus2& status);
  void setSimulation(u32 enable, tStatus2& status);
  i32 getPowerBudgetOverride(tStatus2& status);
  void setPowerBudgetOverride(i32 limit, tStatus2& status);
  f64 getOnBoardTemperatureInDegreesCelsius(tStatus2& status);
  void getInsertionLossInDB(const tName& name, f64 hertz, f64& lossInDB, f64& degreesCelsius, tStatus2& status);

  // The name itself, unless it is kConfiguredTopology. Empty on a failure.
  tName resolveTopologyName(const tName& topology, tStatus2& status) const;

  // Two names that are equal in natural order, such as "K1" and "K 1", are kStatusCannotHandle.
  static void joinSortedNames(const tRelayInformationMap& relays, tName& text, tStatus2& status);
  static void joinSortedNames(const tSwitchChannelDataMap& channels, tName& text, tStatus2& status);

  // Of several channels on one line, the first in the channel table is listed.
  static void getAnalogBusLineLists(const tSwitchState& state, tName& channels, tName& lines, tName& reservedChannels,
                                    tStatus2& status);

 private:
  tGUID device;
  tControlProxy proxy;
  u32 switchStateReplySize = 8;  // kept, so that only the first request for the state has to be sent twice
};

// The three texts of getAnalogBusLineLists, for clients that keep them.
struct tAnalogBusTexts {
  tName channels;
  tName lines;
  tName reservedChannels;
};

}  // namespace nRELVO100
