#pragma once

#include <memory>

#include "platform/driver/interfaces.h"
#include "qvbrannet/driver/tDeviceConfigurationSynchronizer.h"

namespace nQVBRANNET100 {

// A carrier's client has two operations called selfTest, so each needs a base of its own. This one has the carrier's
// real operations, which are kStatusCannotHandle until the client is initialized.
class RELVOU_API tCarrierOperations {
 public:
  virtual void selfTest(tStatus2& status);

  // Finalizes the carrier and initializes it again, which brings the store in line with its cards.
  virtual void reset(tStatus2& status);

 protected:
  ~tCarrierOperations() = default;

  std::unique_ptr<nQVBROD120::iDriverProxy> controlProxy;
};

// And this one has those of the driver framework, which a carrier refuses.
class RELVOU_API tRefusedDeviceOperations : public virtual nQVBROD120::iDriverClient {
 public:
  void selfTest(tStatus2& status) override;
  void deviceReset(tStatus2& status) override;
};

class RELVOU_API tCarrierDriverClient : public tCarrierOperations,
                                        public tRefusedDeviceOperations,
                                        public virtual nQVJXRPCServer100::iNetworkVersion {
  OBJECT_CLASS(tCarrierDriverClient, nQVBROD120::iDriverClient, nQVJXRPCServer100::iNetworkVersion)

 public:
  using tCarrierOperations::selfTest;

  void initialize(nQVBROD120::iDriverProxy& proxy, tStatus2& status) override;

  // Besides its own two interfaces, the client offers iDeviceConfigurationSynchronizer.
  tObject* queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) override;

  void getCurrentNetworkVersion(tYZVersion& version, tStatus2& status) override;
  void getOldestCompatibleNetworkVersion(tYZVersion& version, tStatus2& status) override;
  void getProductName(std::string& name, tStatus2& status) override;

 private:
  tDeviceConfigurationSynchronizer synchronizer;
};

}  // namespace nQVBRANNET100
