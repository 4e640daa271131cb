// The interfaces through which other components use the library's store wrappers. A failed read gives zero or an empty
// value. References to other wrappers last as long as the wrapper that gave them.
#pragma once

#include <string>
#include <vector>

#include "platform/store/tURL.h"
#include "platform/store/vrx.h"

namespace nQVHOLM100 {

using nQVSTOV100::tName;
using nQVSTOV100::tNames;
using nQVTRAK100::tStatus2;
using nQVVANT100::tGUID;

class PLATFORM_API iVRXObject : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iVRXObject)

 public:
  // These bind the wrapper. A null storage is the local configuration; a null object unbinds.
  virtual void initialize(const IvrxObjectEZPtr& object, tStatus2& status) = 0;
  virtual void initialize(const tGUID& guid, tStatus2& status) = 0;
  virtual void initialize(const tGUID& guid, const IvrxStorage* storage, tStatus2& status) = 0;

  virtual u32 isValid() const = 0;
  virtual u32 isInvalid() const = 0;
  virtual tYZGUID getGUID(tStatus2& status) const = 0;

  virtual tNames getStringArrayProperty(u32 id, tStatus2& status) const = 0;
  virtual void setStringArrayProperty(u32 id, const tNames& values, tStatus2& status) = 0;
  virtual std::vector<std::string> getNarrowStringArrayProperty(u32 id, tStatus2& status) const = 0;
  virtual void setNarrowStringArrayProperty(u32 id, const std::vector<std::string>& values, tStatus2& status) = 0;
  virtual std::vector<f64> getF64ArrayProperty(u32 id, tStatus2& status) const = 0;
  virtual void setF64ArrayProperty(u32 id, const std::vector<f64>& values, tStatus2& status) = 0;
  virtual u32 getU32Property(u32 id, tStatus2& status) const = 0;
  virtual void setU32Property(u32 id, u32 value, tStatus2& status) = 0;
  virtual i32 getI32Property(u32 id, tStatus2& status) const = 0;
  virtual void setI32Property(u32 id, i32 value, tStatus2& status) = 0;
  virtual f64 getF64Property(u32 id, tStatus2& status) const = 0;
  virtual void setF64Property(u32 id, f64 value, tStatus2& status) = 0;
  virtual tName getStringProperty(u32 id, tStatus2& status) const = 0;
  virtual void setStringProperty(u32 id, const tName& value, tStatus2& status) = 0;
  virtual std::string getNarrowStringProperty(u32 id, tStatus2& status) const = 0;
  virtual void setNarrowStringProperty(u32 id, const std::string& value, tStatus2& status) = 0;
};

class PLATFORM_API iVRXTopology {
 public:
  virtual i32 getVRXDeviceID(tStatus2& status) const = 0;
  virtual i32 getVRXTopologyID(tStatus2& status) const = 0;
  virtual tName getDisplayName(tStatus2& status) const = 0;
  virtual tName getFileName(tStatus2& status) const = 0;
  virtual tName getFullTopologyName(tStatus2& status) const = 0;
  virtual u32 isScanningSupported(tStatus2& status) const = 0;
  virtual tNames getSourceChannels(tStatus2& status) const = 0;
  virtual tNames getReservedForRoutingChannels(tStatus2& status) const = 0;
  virtual tNames getLoadChannels(tStatus2& status) const = 0;
  virtual tNames getAccessoryAdditionalReservedForRoutingChannels(tStatus2& status) const = 0;
  virtual tName getAccessoryDestinationChannel(tStatus2& status) const = 0;
  virtual u32 getNumberOfWiresPerChannel(tStatus2& status) const = 0;
  virtual u32 getNumberOfRows(tStatus2& status) const = 0;
  virtual u32 getNumberOfColumns(tStatus2& status) const = 0;
  virtual void setSourceChannels(const tNames& channels, tStatus2& status) = 0;
  virtual void setReservedForRoutingChannels(const tNames& channels, tStatus2& status) = 0;
  virtual void setLoadChannels(const tNames& channels, tStatus2& status) = 0;
  virtual void setAccessoryAdditionalReservedForRoutingChannels(const tNames& channels, tStatus2& status) = 0;

 protected:
  ~iVRXTopology() = default;
};

class PLATFORM_API iVRXTerminalBlock {
 public:
  virtual tName getDisplayName(tStatus2& status) const = 0;
  virtual u32 getProductNumber(tStatus2& status) const = 0;
  virtual std::vector<i32> getSupportedTopologyArray(tStatus2& status) const = 0;
  virtual i32 getSupportedTopologyArrayElement(u32 index, tStatus2& status) const = 0;

 protected:
  ~iVRXTerminalBlock() = default;
};

class PLATFORM_API iVRXAnalogBusCapabilities {
 public:
  virtual u32 getAutoConnectAnalogBusWhenScanning(tStatus2& status) const = 0;
  virtual void setAutoConnectAnalogBusWhenScanning(u32 value, tStatus2& status) = 0;

 protected:
  ~iVRXAnalogBusCapabilities() = default;
};

class PLATFORM_API iVRXSwitchCapabilities : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iVRXSwitchCapabilities)

 public:
  virtual tName getTopologySwitchDevice(tStatus2& status) const = 0;
  // These two are of the default topology.
  virtual tName getTopologyFileName(tStatus2& status) const = 0;
  virtual tName getTopologyDisplayName(tStatus2& status) const = 0;
  virtual f64 getSettlingTimeInSeconds(tStatus2& status) const = 0;
  virtual f64 getBandWidth(tStatus2& status) const = 0;
  virtual f64 getImpedance(tStatus2& status) const = 0;
  virtual f64 getMaxACCarryPower(tStatus2& status) const = 0;
  virtual f64 getMaxDCCarryPower(tStatus2& status) const = 0;
  virtual f64 getMaxACSwitchingPower(tStatus2& status) const = 0;
  virtual f64 getMaxDCSwitchingCurrent(tStatus2& status) const = 0;
  virtual f64 getMaxACSwitchingCurrent(tStatus2& status) const = 0;
  virtual f64 getMaxDCCarryCurrent(tStatus2& status) const = 0;
  virtual f64 getMaxACCarryCurrent(tStatus2& status) const = 0;
  virtual f64 getMaxDCSwitchingPower(tStatus2& status) const = 0;
  virtual f64 getMaxDCVoltage(tStatus2& status) const = 0;
  virtual f64 getMaxACVoltage(tStatus2& status) const = 0;
  virtual std::string getiCommandClassName(tStatus2& status) const = 0;
  virtual std::string getiCommandTimingClassName(tStatus2& status) const = 0;
  virtual u32 getDefaultTopologyIndex(tStatus2& status) const = 0;
  virtual void setDefaultTopologyIndex(u32 index, tStatus2& status) = 0;
  virtual void setDefaultTopology(const tName& displayName, tStatus2& status) = 0;
  virtual u32 getNumberOfTopologies(tStatus2& status) const = 0;
  virtual iVRXTopology& getTopologyInterface(const tName& displayName, tStatus2& status) const = 0;
  virtual iVRXTopology& getTopologyInterfaceAt(u32 index, tStatus2& status) const = 0;
};

class PLATFORM_API iVRXSwitch : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iVRXSwitch)

 public:
  virtual u32 getProductNumber(tStatus2& status) const = 0;
  virtual u32 isPhantomDevice(tStatus2& status) const = 0;
  virtual tName getDisplayName(tStatus2& status) const = 0;
  virtual tName getDeviceIdentifier(tStatus2& status) const = 0;
  virtual std::string getIDriverClassName(tStatus2& status) const = 0;
  virtual std::string getIDriverInitializerClassName(tStatus2& status) const = 0;
  virtual std::string getIDriverClientClassName(tStatus2& status) const = 0;
  virtual u32 supportsSwitchCapabilities(tStatus2& status) const = 0;
  virtual u32 supportsAnalogBusCapabilities(tStatus2& status) const = 0;
  virtual iVRXSwitchCapabilities& getSwitchCapabilitiesInterface(tStatus2& status) const = 0;
  virtual iVRXAnalogBusCapabilities& getAnalogBusCapabilitiesInterface(tStatus2& status) const = 0;
  virtual u32 getNumberOfTerminalBlocks(tStatus2& status) const = 0;
  virtual iVRXTerminalBlock& getTerminalBlockInterfaceAt(u32 index, tStatus2& status) const = 0;
  // The display names of the topologies, in the order in which the terminal block lists them.
  virtual tNames getValidTopologiesForTerminalBlock(const tGUID& terminalBlock, tStatus2& status) const = 0;
};

}  // namespace nQVHOLM100
