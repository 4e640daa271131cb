#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/driver/tDriverBroker.h"
#include "platform/sync/iSync.h"
#include "qvbrannet/caps/tCapabilities.h"
#include "qvbrannet/driver/tCarrierDriverClient.h"
#include "qvbrannet/driver/tCarrierDriverProxy.h"
#include "qvbrannet/tumbit/tumbitSessions.h"
#include "qvbrannet/utility/tDeviceInfoManager.h"

namespace nQVBRANNET100 {

inline constexpr tReportingUnit kSessionUnit{R"(source\qvbrannet\config\tBrannetConfig)"};

// One configuration session on one carrier, which the configuration API's header describes. Its handle there is a
// number that the process never gives twice, not its address.
//
// Edits go to the session's list of devices and to its sandbox together, and one that fails changes neither.
class tBrannetConfig {
 public:
  // These three need the process's other threads kept away from the session table.
  static void open(const char* resourceName, const char* host, u32 mode, u64* session, u32* reason, tStatus2& status);
  static void close(u64 handle, tStatus2& status);
  static void destroyOpenSessions();  // Their records stay until the table is closed.

  virtual ~tBrannetConfig() = default;

  // These need a read-write session.
  void reset(tStatus2& status);
  void resetConfiguration(tStatus2& status);
  void selfTest(tStatus2& status);
  void isIntegratedRelayTestPathDetected(u32* detected, tStatus2& status);
  void insertDevice(const u32* slots, u32 slotCount, const char* name, bool useGivenName, char* chosenName, u32* result,
                    tStatus2& status);
  void removeDevice(u32 index, tStatus2& status);
  void commit(tStatus2& status);
  void reserveAnalogBusLine(u32 line, u32 a, u32 b, tStatus2& status);
  void unreserveAnalogBusLine(u32 line, u32 a, tStatus2& status);
  void isAnalogBusLineReservable(u32 line, u32 a, u32 b, u32& reservable, tStatus2& status);
  void insertSimulatedCard(u32 slot, u32 productId, tStatus2& status);
  void removeSimulatedCard(u32 slot, tStatus2& status);

  void getAttributeU32(u32 scope, u32 index, u32 id, u32* value, tStatus2& status);
  void getAttributeU32Array(u32 scope, u32 index, u32 id, std::vector<u32>& values, tStatus2& status);
  void getAttributeString(u32 scope, u32 index, u32 id, std::string& text, tStatus2& status);

 private:
  static constexpr tFailure kNotReady{kStatusCarrierCannotHandle, kSessionUnit, 739};
  static constexpr tFailure kReadOnly{kStatusReadOnlySession, kSessionUnit, 748};

  tBrannetConfig(const tName& resourceName, const std::string& host, const nQVVANT100::tGUID& carrier, u32 mode,
                 tStatus2& status);

  static nQVVANT100::tGUID getDeviceGUIDFromName(const tName& resourceName, const std::string& host, tStatus2& status);
  void createClient(const std::string& host, tStatus2& status);
  // Brings the sandbox up to date, reads the devices and cards back from it, and asks the carrier about itself. Between
  // two of these, every answer of the session comes from the one store that the sandbox then showed. A failure leaves
  // the information stale, and the next operation tries again.
  void refreshDeviceInformation(tStatus2& status);

  // These run a guarded operation under the session's lock, if the session is ready and, for the second, read-write.
  // The caller's process lock makes up for a session lock that cannot be had.
  template <typename tBody>
  void whenReady(tStatus2& status, tBody body) {
    if (!ready) kNotReady.record(status);
    tStatus2 dropped;
    const tSyncLock held(lock.get(), dropped);
    guarded(status, [&] {
      if (isDeviceInformationStale) refreshDeviceInformation(status);
      if (status.isNotFatal()) body();
    });
  }
  template <typename tBody>
  void whenWritable(tStatus2& status, tBody body) {
    if (ready && mode == kBrannetReadOnly) kReadOnly.record(status);
    whenReady(status, body);
  }

  bool checkInRange(u32 slot, tStatus2& status) const;
  void controlAnalogBusLine(u32 line, u32 a, u32 b, tCarrierCode code, u32* answer, tStatus2& status);
  tCardInfoMap collectFreeCards(std::span<const u32> slots, u32& result, tStatus2& status) const;
  void addDevice(const tCardInfoMap& deviceCards, tName& name, u32& result, tStatus2& status);

  // The slots whose card no device holds unchanged.
  std::vector<u32> collectChangedSlots(tStatus2& status) const;

  template <typename tOfCarrier, typename tOfDevice, typename tOfCard>
  void readInScope(u32 scope, u32 index, tStatus2& status, tOfCarrier ofCarrier, tOfDevice ofDevice, tOfCard ofCard);
  u32 getCarrierAttributeU32(u32 id, tStatus2& status);
  u32 getDeviceAttributeU32(const tDeviceInfo& device, u32 id, tStatus2& status);
  std::optional<u32> getCardAttributeU32(const tCardInfo& card, u32 id, tStatus2& status);
  std::vector<u32> getCarrierAttributeU32Array(u32 id, tStatus2& status) const;
  std::vector<u32> getDeviceAttributeU32Array(const tDeviceInfo& device, u32 id, tStatus2& status) const;
  std::string getCarrierAttributeString(u32 id, tStatus2& status);
  std::string getDeviceAttributeString(const tDeviceInfo& device, u32 id, tStatus2& status);
  std::string getCardAttributeString(const tCardInfo& card, u32 id, tStatus2& status);
  tName getCarrierObjectNames(tStatus2& status);

  const nQVVANT100::tGUID carrier;
  const u32 mode;
  std::unique_ptr<tCarrierDriverClient, nQVBROD120::tClientDestroyer> client;
  tCarrierDriverProxy proxy;
  tDeviceConfigurationSynchronizer synchronizer;
  tCarrierInfo carrierInfo;
  const tCapabilities* capabilities = nullptr;
  tDeviceInfoManager devices;
  tCardInfoMap cards;  // those of the stored devices, and the simulated ones inserted since
  bool isDeviceInformationStale = false;
  std::unique_ptr<tSandboxTumbitSession> sandbox;
  tSyncHandle lock;
  bool ready = false;
};

}  // namespace nQVBRANNET100
