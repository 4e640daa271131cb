/*
 * Declares the driver-backed Brannet client, which is put together from two partial
 * implementations. tCoreBackedClient forwards to whatever getCore returns, and tCardBackedClient
 * reads from whatever getCapabilityView returns; this class supplies both hooks and overrides what
 * needs a request of its own. The fields are filled by initialize, which the remaining operations
 * depend on.
 */
#pragma once

#include <memory>
#include <optional>

#include "relvo/switchDriver/tCardBackedClient.h"
#include "relvo/switchDriver/tCoreBackedClient.h"
#include "relvo/switchDriver/tSwitchNetworkVersion.h"

namespace nRELVO100 {

// The client of a Brannet device: one or more matrix cards of one model, seen as one switch. It learns the model and
// the card count from the driver, once. The device has a single topology, the one of that many cards.
class RELVOU_API tBrannetDeviceDriverClient : public virtual nQVBROD120::iDriverClient,
                                              public tSwitchNetworkVersion,
                                              public tCoreBackedClient,
                                              public tCardBackedClient {
  // These are the interfaces for which queryInterface returns this same object.
  // iDriverlessImmediateModeClient is left out because it is answered with a separate object.
  OBJECT_CLASS(tBrannetDeviceDriverClient, iDriverClient, iNetworkVersion, iImmediateModeClient)

 public:
  tBrannetDeviceDriverClient();
  ~tBrannetDeviceDriverClient() override;

  virtual void selfCalibrate(tStatus2& status);

  // Must succeed before the other operations are used: it fills the proxy, the identity, the view
  // and the core.
  void initialize(nQVBROD120::iDriverProxy& source, tStatus2& status) override;
  void selfTest(tStatus2& status) override;
  void deviceReset(tStatus2& status) override;

  // For iDriverlessImmediateModeClient this makes a new client of the same cards, which the caller owns.
  tObject* queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) override;

  // Accepts only a name that resolves to the display name of the configuration for these cards;
  // another one is reported as an unknown topology.
  void deviceResetWithNewTopology(const tName& topology, tStatus2& status) override;
  void getRelayNames(tName& names, tStatus2& status) override;
  void getSwitchChannelNames(tName& names, tStatus2& status) override;
  void setAnlgBusSharingEnable(const tName& channel, u32 enable, tStatus2& status) override;
  u32 getAnlgBusSharingEnable(const tName& channel, tStatus2& status) override;
  // Takes seconds, while getSettlingTimes below gives microseconds.
  void setSettlingTime(f64 seconds, tStatus2& status) override;
  void getSettlingTimes(u32& closeMicroseconds, u32& openMicroseconds, tStatus2& status) override;
  // relayStateClass is ignored here and in getSwitchChannelNames2.
  void getRelayNames2(const std::string& relayStateClass, tName& names, tStatus2& status) override;
  void getSwitchChannelNames2(const std::string& relayStateClass, tName& names, tStatus2& status) override;
  // Gives -1 on a failure.
  i32 getPowerBudgetOverride(tStatus2& status) override;
  void getBrannetDeviceValue(u32& value, tStatus2& status) override;
  // Answered from the same cached texts as getMarkedChannelNames.
  void getAnalogBusLineChannels(tName& channels, tName& lines, tStatus2& status) override;
  void getMarkedChannelNames(tName& channels, tStatus2& status) override;
  void getHasSlowCommDevice(u32& isSlow, tStatus2& status) override;
  u32 getNumberOfCards(tStatus2& status) override;

  // Refused.
  void getAnalogBusList(const tName& topology, std::vector<tNames>& buses, tStatus2& status) override;
  u32 getAutoConnectABWhenScanning(tStatus2& status) override;
  void setAutoConnectABWhenScanning(u32 enable, tStatus2& status) override;
  void getMuxListForSFP(const tName& topology, std::vector<tNames>& muxes, tStatus2& status) override;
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

 private:
  // Null when the status already holds a failure, which makes the inherited operations skip their
  // work.
  tDriverClientImpl* getCore(tStatus2& status) override;
  const iBrannetCapability* getCapabilityView(tStatus2& status) const override;
  void fetchAnalogBusTexts(tStatus2& status);
  // Records the failure and returns 0 for the caller to pass on.
  u32 refuse(u32 line, tStatus2& status) const;

  // Carries the requests that this class sends itself. The core is initialized separately from the
  // same source.
  tControlProxy proxy;
  tDriverClientImpl core;
  // Both numbers keep UINT32_MAX until the driver has answered, and are not changed afterwards.
  // The reset and the driverless client look up the cards by them.
  u32 modelID = UINT32_MAX;
  u32 cardCount = UINT32_MAX;
  std::optional<tAnalogBusTexts> analogBusTexts;  // They follow from the topology, so one fetch is enough.
  // Null until initialize has learned the identity. It can exist and still refuse, when the model
  // or the card count has no configuration.
  std::unique_ptr<iBrannetCapability> capabilityView;
};

}  // namespace nRELVO100
