#include "relvo/switchDriver/tDriverInitializer.h"

#include "platform/objects/registration.h"
#include "relvo/switchDriver/storedSwitch.h"

REGISTER_CLASS(nRELVO100::tDriverInitializer)

namespace nRELVO100 {
namespace {

using nQVHOLM100::tHOLConfiguration;

constexpr tFailure kNoConfiguration{kStatusStoreUnavailable, {R"(source\relvo\switchDriver\tDriverInitializer)"}, 170};

// May throw std::bad_alloc.
bool isSlow(const IvrxObjectEZPtr& communicator, tStatus2& status) {
  IvrxObjectEZPtr capability;
  return tHOLConfiguration::getCapabilityByCLSID(communicator, nQVHOLM100::kKESKChassisCapabilitiesClass, capability,
                                                 status) &&
         tVRXObject(capability).getU32Property(kPropertyDigitalSubdeviceNumber, status) == 1;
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

u32 tDriverInitializer::_doesSlowCommunicationToDeviceExist(const tGUID& device, tStatus2& status) {
  if (!tVRXSwitch::isKESKSwitchGUID(device, status)) return 0;
  tHOLConfiguration* const configuration = tHOLConfiguration::initialize2(nullptr, status);
  const tYZGUID communicator = _getKESKChassisCommunicatorGUID(device, configuration, status);
  const bool slow = guarded(status, [&] { return isSlow(configuration->getObject(communicator, status), status); });
  if (configuration) withOwnStatus(status, [&](tStatus2& own) { configuration->finalize(own); });
  return slow;
}

tYZGUID tDriverInitializer::_getKESKChassisCommunicatorGUID(const tGUID& device, const tHOLConfiguration* configuration,
                                                            tStatus2& status) {
  if (!configuration) kNoConfiguration.record(status);
  return guarded(status, [&] {
    const nQVHOLM100::tKESKConfiguration& kesk = configuration->getKESKConfiguration();
    const tYZGUID chassis = kesk.getChassisConfigurationGUIDFromModule(device.getPlain(), status);
    return kesk.getChassisParameters(chassis, status).communicator;
  });
}

void tDriverInitializer::_buildInitialSettings(const tGUID& device, const tVRXSwitch& stored,
                                               iControlParameterBlock& request, tStatus2& status) {
  guarded(status, [&] {
    const tVRXSwitchCapabilities& capabilities = stored.getSwitchCapabilities(status);
    const tSettingWords words{
        .productNumber = stored.getProductNumber(status),
        .isPhantomDevice = stored.isPhantomDevice(status),
        .hasSlowCommunication = _doesSlowCommunicationToDeviceExist(device, status),
        .numberOfDIOPorts =
            stored.supportsDIOCapabilities(status) ? stored.getDIOCapabilities(status).getNumberOfPorts(status) : 0,
        .hasFrontTriggerLines = capabilities.hasFrontTriggerLines(status),
        .performHardFPGAReset = capabilities.getPerformHardFPGAResetOnCreateRegisters(status),
        .firstDriverWord = capabilities.getU32Property(kPropertyFirstDriverWord, status),
        .hasOverTemperatureSensor = capabilities.hasOverTempSensor(status),
        .secondDriverWord = capabilities.getU32Property(kPropertySecondDriverWord, status),
    };
    writeSettings(words, capabilities.getiCommandClassName(status), request, status);
    writeInitialState(stored, capabilities.getTopologyDisplayName(status), request, status);
  });
}

void tDriverInitializer::_sendAutoConnectSetting(const tVRXSwitch& stored, nQVBROD100::tDriverProxy& proxy,
                                                 tStatus2& status) {
  sendAutoConnectSetting(stored, proxy, status);
}

}  // namespace nRELVO100
