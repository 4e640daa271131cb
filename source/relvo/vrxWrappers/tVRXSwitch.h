#pragma once

#include <list>

#include "platform/attributes/storeAttributes.h"
#include "platform/store/tHOLConfiguration.h"
#include "relvo/vrxWrappers/smallCapabilities.h"
#include "relvo/vrxWrappers/tVRXSwitchCapabilities.h"
#include "relvo/vrxWrappers/tVRXTerminalBlock.h"

namespace nRELVO100 {

// A switch device, or a model of one. Its capabilities and terminal blocks belong to it, and are read at their first
// use; one that the switch lacks is an invalid wrapper.
class RELVOU_API tVRXSwitch : public tVRXObject, public virtual nQVHOLM100::iVRXSwitch {
  OBJECT_CLASS(tVRXSwitch, tVRXObject, nQVHOLM100::iVRXSwitch)

 public:
  tVRXSwitch() = default;
  tVRXSwitch(const tGUID& device, tStatus2& status);

  // KESK modules, then PXI modules, then Brannet devices.
  static std::vector<tVRXSwitch> getInstalledSwitches(tStatus2& status);

  // The models that the store knows: without, and with, the PXI Express ones.
  static std::vector<tVRXSwitch> getSupportedSwitches(tStatus2& status);
  static std::vector<tVRXSwitch> getSupportedSwitchesEx(tStatus2& status);

  // A GUID that the store does not know is no failure. A null storage is the local configuration.
  static u32 isValidSwitchGUID(const tGUID& guid, tStatus2& status);
  static u32 isPXISwitchGUID(const tGUID& guid, tStatus2& status);
  static u32 isKESKSwitchGUID(const tGUID& guid, tStatus2& status);
  static u32 isBrannetSwitchGUID(const tGUID& guid, const IvrxStorage* storage, tStatus2& status);

  // kStatusInvalidDeviceName for anything but a switch.
  void initialize(const IvrxObjectEZPtr& source, tStatus2& status) override;
  void initialize(const tGUID& guid, tStatus2& status) override;
  void initialize(const tGUID& guid, const IvrxStorage* storage, tStatus2& status) override;

  u32 getProductNumber(tStatus2& status) const override;
  u32 isPhantomDevice(tStatus2& status) const override;
  tName getDisplayName(tStatus2& status) const override;
  tName getDeviceIdentifier(tStatus2& status) const override;
  std::string getIDriverClassName(tStatus2& status) const override;
  std::string getIDriverInitializerClassName(tStatus2& status) const override;
  std::string getIDriverClientClassName(tStatus2& status) const override;
  u32 supportsSwitchCapabilities(tStatus2& status) const override;
  u32 supportsAnalogBusCapabilities(tStatus2& status) const override;
  nQVHOLM100::iVRXSwitchCapabilities& getSwitchCapabilitiesInterface(tStatus2& status) const override;
  nQVHOLM100::iVRXAnalogBusCapabilities& getAnalogBusCapabilitiesInterface(tStatus2& status) const override;
  u32 getNumberOfTerminalBlocks(tStatus2& status) const override;
  nQVHOLM100::iVRXTerminalBlock& getTerminalBlockInterfaceAt(u32 index, tStatus2& status) const override;
  tNames getValidTopologiesForTerminalBlock(const tGUID& terminalBlock, tStatus2& status) const override;

  u32 isValidSwitch(tStatus2& status) const;
  u32 getModuleID(tStatus2& status) const;  // the product number, but for a KESK module
  tNames getConfigurationPanelVIPaths(tStatus2& status) const;

  u32 supportsScanningCapabilities(tStatus2& status) const;
  u32 supportsDigitalFilteringCapabilities(tStatus2& status) const;
  u32 supportsDIOCapabilities(tStatus2& status) const;
  tVRXSwitchCapabilities& getSwitchCapabilities(tStatus2& status) const;
  tVRXScanningCapabilities& getScanningCapabilities(tStatus2& status) const;
  tVRXAnalogBusCapabilities& getAnalogBusCapabilities(tStatus2& status) const;
  tVRXDigitalFilteringCapabilities& getDigitalFilteringCapabilities(tStatus2& status) const;
  tVRXDIOCapabilities& getDIOCapabilities(tStatus2& status) const;

  // The models of terminal block that fit the switch.
  std::vector<tVRXTerminalBlock*> getTerminalBlockArray(tStatus2& status) const;
  tVRXTerminalBlock& getTerminalBlockElementAt(u32 index, tStatus2& status) const;

  tVRXTerminalBlock getConnectedTerminalBlock(tStatus2& status) const;
  u32 connectedTerminalBlockExists(tStatus2& status) const;

 private:
  static std::vector<tVRXSwitch> getSwitchModels(bool withPXIExpress, tStatus2& status);

  void forgetCaches() override;
  void finishBinding(const tGUID& guid, const IvrxStorage* storage, const IvrxStorage* namedStorage, tStatus2& status);
  template <typename tCapability>
  tCapability& getCapabilityAt(tCapability& entry, const tYZGUID& capabilityClass, tStatus2& status) const;
  const nQVHOLM100::tHOLConfiguration* getHardwareConfiguration(tStatus2& status) const;
  std::string getClassName(nQVTQXA100::tAttributeID id, tStatus2& status) const;
  void readTerminalBlock(const tName& name, tStatus2& status) const;

  mutable std::list<tVRXTerminalBlock> terminalBlocks;
  mutable tNames unreadTerminalBlocks;  // what a failed read has left for the next
  mutable tVRXTerminalBlock emptyTerminalBlock;
  mutable std::shared_ptr<nQVHOLM100::tHOLConfiguration> hardwareConfiguration;

  mutable tVRXSwitchCapabilities switchCapabilities;
  mutable tVRXScanningCapabilities scanningCapabilities;
  mutable tVRXAnalogBusCapabilities analogBusCapabilities;
  mutable tVRXDigitalFilteringCapabilities digitalFilteringCapabilities;
  mutable tVRXDIOCapabilities dioCapabilities;
};

}  // namespace nRELVO100
