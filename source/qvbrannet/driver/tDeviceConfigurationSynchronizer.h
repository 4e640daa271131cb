#pragma once

#include <string>

#include "platform/objects/tGUID.h"
#include "platform/store/deviceInterfaces.h"
#include "qvbrannet/names.h"

namespace nQVBRANNET100 {

// Keeps one carrier and the store in agreement about its devices. Every call compares the two afresh.
class RELVOU_API tDeviceConfigurationSynchronizer : public virtual nQVSTOV100::iDeviceConfigurationSynchronizer {
  OBJECT_CLASS(tDeviceConfigurationSynchronizer, nQVSTOV100::iDeviceConfigurationSynchronizer)

 public:
  tDeviceConfigurationSynchronizer();
  ~tDeviceConfigurationSynchronizer() override;

  void initialize(const nQVVANT100::tGUID& newCarrier, const std::string& newHost, tStatus2& status);

  // Takes from the carrier the devices that the store lacks, has in another form or marks missing, and then gives it
  // those that it lacks. What was sent before a failure stays sent. The first opens a storage session of its own.
  virtual void synchronize(tStatus2& status);
  void synchronizeCarrier(nQVSTOV100::iStorageSession* session, tStatus2& status) override;

  // Leaves a simulated carrier alone, and one that has no card present. The caller saves the writer.
  void reconcileStoredDevices(nQVSTOV100::tStorageSessionWriterWithLock& writer, tStatus2& status) override;

 private:
  nQVVANT100::tGUID carrier;
  std::string host;
};

}  // namespace nQVBRANNET100
