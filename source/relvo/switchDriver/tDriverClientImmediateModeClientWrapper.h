#pragma once

#include "relvo/switchDriver/ratings.h"
#include "relvo/switchDriver/tCoreBackedClient.h"

namespace nRELVO100 {

class tDriverClient;

// The immediate-mode face of a tDriverClient, which owns it. Without an initialized owner, every operation but
// queryInterface is kStatusCannotHandle.
//
// What tCoreBackedClient sends goes past the owner's virtual operations, and so past a derived client's overrides.
class RELVOU_API tDriverClientImmediateModeClientWrapper : public tCoreBackedClient {
  OBJECT_CLASS(tDriverClientImmediateModeClientWrapper, iImmediateModeClient)

 public:
  tDriverClientImmediateModeClientWrapper() = default;
  explicit tDriverClientImmediateModeClientWrapper(tDriverClient& owner) : owner(&owner) {}

  void setCore(tDriverClientImpl& ownersCore) { core = &ownersCore; }

  void deviceResetWithNewTopology(const tName& topology, tStatus2& status) override;
  void getRelayNames(tName& names, tStatus2& status) override;
  void getSwitchChannelNames(tName& names, tStatus2& status) override;
  u32 getNumberOfRelays(tStatus2& status) override;
  u32 getNumberOfRows(tStatus2& status) override;
  u32 getNumberOfColumns(tStatus2& status) override;
  u32 getNumberOfBanks(const tName& topology, tStatus2& status) override;
  u32 getWireMode(const tName& channel, tStatus2& status) override;
  FOR_EACH_RATING(OVERRIDE_RATING)
  void setSettlingTime(f64 seconds, tStatus2& status) override;
  nQVVANT100::tObject* queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) override;
  void getAnalogBusList(const tName& topology, std::vector<tNames>& buses, tStatus2& status) override;
  void getRelayNames2(const std::string& relayStateClass, tName& names, tStatus2& status) override;
  void getSwitchChannelNames2(const std::string& relayStateClass, tName& names, tStatus2& status) override;
  u32 getAutoConnectABWhenScanning(tStatus2& status) override;
  void setAutoConnectABWhenScanning(u32 enable, tStatus2& status) override;
  void getMuxListForSFP(const tName& topology, std::vector<tNames>& muxes, tStatus2& status) override;
  void getHasSlowCommDevice(u32& isSlow, tStatus2& status) override;
  void setExtTrigOutPullEnable(u32 enable, tStatus2& status) override;
  u32 getExtTrigOutPullEnable(tStatus2& status) override;
  void getScanlistMemoryInfo(u32& first, u32& second, u32& third, tStatus2& status) override;
  void getInitiallyConnectedChannelState(const tName& topology, tNames& connections, tStatus2& status) override;
  u32 getSupportsMulticardDevices(tStatus2& status) override;
  u32 getU32Attribute10003(tStatus2& status) override;
  void upgradeFPGACode(const std::string& imagePath, tStatus2& status) override;
  void getBootFlashContents(std::vector<u32>& contents, tStatus2& status) override;
  f64 getOnBoardTemperatureInDegreesCelsius(tStatus2& status) override;
  void getInsertionLossInDB(const tName& name, f64 hertz, f64& lossInDB, f64& degreesCelsius,
                            tStatus2& status) override;
  void getRelayClosedCount(const tName& relay, u32& count, tStatus2& status) override;

  // Refused: only devices of matrix cards have these.
  void setAnlgBusSharingEnable(const tName& channel, u32 enable, tStatus2& status) override;
  u32 getAnlgBusSharingEnable(const tName& channel, tStatus2& status) override;
  void getSettlingTimes(u32& closeMicroseconds, u32& openMicroseconds, tStatus2& status) override;
  void getBrannetDeviceValue(u32& value, tStatus2& status) override;
  void getAnalogBusLineChannels(tName& channels, tName& lines, tStatus2& status) override;
  void getMarkedChannelNames(tName& channels, tStatus2& status) override;
  u32 getNumberOfCards(tStatus2& status) override;

 private:
  tDriverClientImpl* getCore(tStatus2& status) override;
  bool isReady(tStatus2& status) const;
  u32 refuse(u32 line, tStatus2& status) const;

  tDriverClient* owner = nullptr;
  tDriverClientImpl* core = nullptr;
};

}  // namespace nRELVO100
