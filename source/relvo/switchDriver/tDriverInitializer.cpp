/*
 * Builds one request from what the store knows of a switch, sends it to the driver with
 * kControlInitialize, and then sends the auto-connect setting. The request holds the setting
 * words, the encoder class and the relay state of the configured topology, and goes out only if it
 * could be built without a failure. One word tells whether the device is slow to reach, which
 * takes a separate lookup through tHOLConfiguration.
 */
#include "relvo/switchDriver/tDriverInitializer.h"

#include "platform/objects/registration.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/autoConnect.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/switchDriver/tSwitchStateInitializer.h"

REGISTER_CLASS(nRELVO100::tDriverInitializer)

namespace nRELVO100 {
namespace {

using nQVHOLM100::tHOLConfiguration;

constexpr tFailure kNoConfiguration{kStatusStoreUnavailable, {R"(source\relvo\switchDriver\tDriverInitializer)"}, 170};

// What a slow chassis has as its subdevice number.
constexpr u32 kSlowChassis = 1;

// May throw std::bad_alloc.
bool isSlow(const IvrxObjectEZPtr& communicator, tStatus2& status) {
  // A communicator for which this capability is not found counts as not slow.
  IvrxObjectEZPtr capability;
  if (!tHOLConfiguration::getCapabilityByCLSID(communicator, nQVHOLM100::kKESKChassisCapabilitiesClass, capability,
                                               status)) {
    return false;
  }
  // Bound with the status, not by the constructor, which would drop a failure such as running out of memory.
  tVRXObject wrapped;
  wrapped.initialize(capability, status);
  return wrapped.getU32Property(kPropertyDigitalSubdeviceNumber, status) == kSlowChassis;
}

}  // namespace

void tDriverInitializer::initialize(nQVBROD100::tDriverProxy& proxy, tStatus2& status) {
  guarded(status, [&] {
    const tGUID device = proxy.getDeviceGUID();
    const tVRXSwitch stored(device, status);
    tGrowableBlock request;
    _buildInitialSettings(device, stored, request, status);
    if (status.isNotFatal()) proxy.control(kControlInitialize, &request, nullptr, status);
    _sendAutoConnectSetting(stored, proxy, status);
  });
}

// Goes from the device to the communicator of its chassis and asks for that one's capability.
// Other than KESK modules give 0 before a configuration is opened.
u32 tDriverInitializer::_doesSlowCommunicationToDeviceExist(const tGUID& device, tStatus2& status) {
  if (!tVRXSwitch::isKESKSwitchGUID(device, status)) return 0;
  tHOLConfiguration* const configuration = tHOLConfiguration::initialize2(nullptr, status);
  const tYZGUID communicator = _getKESKChassisCommunicatorGUID(device, configuration, status);
  // isSlow may throw; guarded keeps the exception from skipping the finalize below.
  const bool slow = guarded(status, [&] { return isSlow(configuration->getObject(communicator, status), status); });
  // Pairs with initialize2. It gets its own status because the configuration has to be finalized
  // even if the lookup failed.
  if (configuration) withOwnStatus(status, [&](tStatus2& own) { configuration->finalize(own); });
  return slow;
}

tYZGUID tDriverInitializer::_getKESKChassisCommunicatorGUID(const tGUID& device, const tHOLConfiguration* configuration,
                                                            tStatus2& status) {
  // Has to come before the body below, which dereferences configuration.
  if (!configuration) kNoConfiguration.record(status);
  return guarded(status, [&] {
    const nQVHOLM100::tKESKConfiguration& kesk = configuration->getKESKConfiguration();
    // Two hops: from the module to its chassis, then from the chassis to the communicator in its
    // parameters.
    const tYZGUID chassis = kesk.getChassisConfigurationGUIDFromModule(device.getPlain(), status);
    return kesk.getChassisParameters(chassis, status).communicator;
  });
}

void tDriverInitializer::_buildInitialSettings(const tGUID& device, const tVRXSwitch& stored,
                                               iControlParameterBlock& request, tStatus2& status) {
  guarded(status, [&] {
    const tVRXSwitchCapabilities& capabilities = stored.getSwitchCapabilities(status);
    tSettingWords words;
    words.productNumber = stored.getProductNumber(status);
    words.isPhantomDevice = stored.isPhantomDevice(status);
    const tName topology = capabilities.getTopologyDisplayName(status);
    const std::string encoderClass = capabilities.getiCommandClassName(status);
    const u32 moduleID = stored.getModuleID(status);

    // Without DIO support the port count keeps the value that tSettingWords starts with.
    if (stored.supportsDIOCapabilities(status)) {
      words.numberOfDIOPorts = stored.getDIOCapabilities(status).getNumberOfPorts(status);
    }
    words.hasFrontTriggerLines = capabilities.hasFrontTriggerLines(status);
    words.performHardFPGAReset = capabilities.getPerformHardFPGAResetOnCreateRegisters(status);
    words.firstDriverWord = capabilities.getU32Property(kPropertyFirstDriverWord, status);
    words.hasOverTemperatureSensor = capabilities.hasOverTempSensor(status);
    words.secondDriverWord = capabilities.getU32Property(kPropertySecondDriverWord, status);
    words.hasSlowCommunication = _doesSlowCommunicationToDeviceExist(device, status);

    tSwitchState state(kRegisterBasedRelayStateClass, status);
    // The constructor fills state, which writeModuleState then puts into the request.
    const tSwitchStateInitializer filled(stored, topology, state, status);
    // Both calls write to the same request, so their order is part of what kControlInitialize
    // carries.
    writeSettings(words, encoderClass, request, status);
    writeModuleState(moduleID, kRegisterBasedRelayStateClass, state, request, status);
  });
}

// Forwards to the free function, whose name differs only by the underscore and which tDriverClient
// also calls after a reset.
void tDriverInitializer::_sendAutoConnectSetting(const tVRXSwitch& stored, nQVBROD100::tDriverProxy& proxy,
                                                 tStatus2& status) {
  sendAutoConnectSetting(stored, proxy, status);
}

}  // namespace nRELVO100
