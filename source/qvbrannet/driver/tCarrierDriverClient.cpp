/*
 * Serves the driver framework as a carrier's client. Initialization makes a control proxy, which
 * self-test and reset then use to reach the driver, and hands its GUID and host to the
 * synchronizer that queryInterface gives out. A reset runs the finalizer and the initializer over
 * that same proxy. The framework's own device self-test and reset take a separate path that ends
 * in a failure.
 */
#include "qvbrannet/driver/tCarrierDriverClient.h"

#include "platform/objects/registration.h"
#include "qvbrannet/driver/carrierCodes.h"
#include "qvbrannet/driver/tCarrierDriverFinalizer.h"
#include "qvbrannet/driver/tCarrierDriverInitializer.h"

REGISTER_CLASS(nQVBRANNET100::tCarrierDriverClient)

namespace nQVBRANNET100 {
namespace {

constexpr tReportingUnit kUnit{R"(source\qvbrannet\driver\tCarrierDriverClient)"};
constexpr tFailure kNoDeviceSelfTest{kStatusNotForCarriers, kUnit, 85};
constexpr tFailure kNoDeviceReset{kStatusNotForCarriers, kUnit, 96};
constexpr tFailure kNoControlProxy{kStatusCannotHandle, kUnit, __LINE__};

constexpr tYZVersion kNetworkVersion{0x0F10C000};

// False for a missing proxy and also for a status that had failed before, so the proxy may be used
// only after true.
bool checkProxy(const nQVBROD120::iDriverProxy* proxy, tStatus2& status) {
  if (!proxy) kNoControlProxy.record(status);
  return status.isNotFatal();
}

}  // namespace

void tCarrierOperations::selfTest(tStatus2& status) {
  if (checkProxy(controlProxy.get(), status)) controlProxy->control(kCarrierSelfTest, nullptr, nullptr, status);
}

void tCarrierOperations::reset(tStatus2& status) {
  if (!checkProxy(controlProxy.get(), status)) return;
  // In spite of its name this call finalizes the carrier, so the initializer has to come after it
  // to start the carrier again.
  tCarrierDriverFinalizer().initialize(*controlProxy, status);
  tCarrierDriverInitializer().initializeCarrier(*controlProxy, status);
}

// Reached through iDriverClient. A call on tCarrierDriverClient itself finds the carrier's
// selfTest, through the using declaration there.
void tRefusedDeviceOperations::selfTest(tStatus2& status) { kNoDeviceSelfTest.record(status); }
void tRefusedDeviceOperations::deviceReset(tStatus2& status) { kNoDeviceReset.record(status); }

void tCarrierDriverClient::initialize(nQVBROD120::iDriverProxy& proxy, tStatus2& status) {
  if (status.isFatal()) return;
  controlProxy = proxy.createControlProxy(status);
  if (!checkProxy(controlProxy.get(), status)) return;
  synchronizer.initialize(controlProxy->getDeviceGUID(), controlProxy->getHostName(), status);
}

nQVVANT100::tObject* tCarrierDriverClient::queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (wanted == iDriverClient::staticGetClass() || wanted == iNetworkVersion::staticGetClass()) return this;
  // The synchronizer is a member, so this pointer lasts no longer than the client. An unknown
  // class gives null, with no failure recorded.
  return wanted == nQVSTOV100::iDeviceConfigurationSynchronizer::staticGetClass() ? &synchronizer : nullptr;
}

void tCarrierDriverClient::getCurrentNetworkVersion(tYZVersion& version, tStatus2& status) {
  if (status.isNotFatal()) version = kNetworkVersion;
}

void tCarrierDriverClient::getOldestCompatibleNetworkVersion(tYZVersion& version, tStatus2& status) {
  if (status.isNotFatal()) version = kNetworkVersion;
}

void tCarrierDriverClient::getProductName(std::string& name, tStatus2& status) {
  guarded(status, [&] { name = "QV Brannet"; });
}

}  // namespace nQVBRANNET100
