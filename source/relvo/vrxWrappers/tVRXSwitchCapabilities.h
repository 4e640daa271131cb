#pragma once

#include "relvo/vrxWrappers/tVRXTopology.h"

namespace nRELVO100 {

// The ratings, times, encoder classes and topologies of a switch. The list of topologies is read at the first use, and
// again at each use while it is empty, as after a read that ran out of memory. Where a topology is not there, the
// result is an invalid one.
class RELVOU_API tVRXSwitchCapabilities : public tVRXObject, public virtual nQVHOLM100::iVRXSwitchCapabilities {
  OBJECT_CLASS(tVRXSwitchCapabilities, tVRXObject, nQVHOLM100::iVRXSwitchCapabilities)

 public:
  // Always kStatusCannotHandle: capabilities come from their tVRXSwitch.
  static tVRXSwitchCapabilities getInstance(const tGUID& device, tStatus2& status);

  // For the topologies that are read from now on.
  void setSwitchContext(u32 isBrannet, const tName& storage, const tGUID& device, tStatus2& status);

  tName getTopologySwitchDevice(tStatus2& status) const override;
  tName getTopologyFileName(tStatus2& status) const override;
  tName getTopologyDisplayName(tStatus2& status) const override;
  f64 getSettlingTimeInSeconds(tStatus2& status) const override;
  f64 getBandWidth(tStatus2& status) const override;
  f64 getImpedance(tStatus2& status) const override;
  f64 getMaxACCarryPower(tStatus2& status) const override;
  f64 getMaxDCCarryPower(tStatus2& status) const override;
  f64 getMaxACSwitchingPower(tStatus2& status) const override;
  f64 getMaxDCSwitchingCurrent(tStatus2& status) const override;
  f64 getMaxACSwitchingCurrent(tStatus2& status) const override;
  f64 getMaxDCCarryCurrent(tStatus2& status) const override;
  f64 getMaxACCarryCurrent(tStatus2& status) const override;
  f64 getMaxDCSwitchingPower(tStatus2& status) const override;
  f64 getMaxDCVoltage(tStatus2& status) const override;
  f64 getMaxACVoltage(tStatus2& status) const override;
  std::string getiCommandClassName(tStatus2& status) const override;
  std::string getiCommandTimingClassName(tStatus2& status) const override;
  u32 getDefaultTopologyIndex(tStatus2& status) const override;
  void setDefaultTopologyIndex(u32 index, tStatus2& status) override;
  void setDefaultTopology(const tName& displayName, tStatus2& status) override;
  u32 getNumberOfTopologies(tStatus2& status) const override;
  nQVHOLM100::iVRXTopology& getTopologyInterface(const tName& displayName, tStatus2& status) const override;
  nQVHOLM100::iVRXTopology& getTopologyInterfaceAt(u32 index, tStatus2& status) const override;

  u32 hasFrontTriggerLines(tStatus2& status) const;
  u32 getPerformHardFPGAResetOnCreateRegisters(tStatus2& status) const;
  u32 hasOverTempSensor(tStatus2& status) const;
  f64 getOpenSettlingTimeInSeconds(tStatus2& status) const;
  i32 getSettlingTimeRangeValidationType(tStatus2& status) const;
  f64 getSettlingTimeMinimumInSeconds(tStatus2& status) const;
  f64 getSettlingTimeMaximumInSeconds(tStatus2& status) const;
  f64 getSettlingTimeIntervalInSeconds(tStatus2& status) const;
  std::vector<f64> getSettlingTimeRangeArray(tStatus2& status) const;

  // In natural order.
  void getRelayNames(tNames& names, tStatus2& status) const;

  // The topologies belong to this wrapper.
  std::vector<tVRXTopology*> getTopologyArray(tStatus2& status) const;
  tVRXTopology& getTopologyElementAt(u32 index, tStatus2& status) const;
  tVRXTopology& getTopology(const tName& displayName, tStatus2& status) const;

  // -1 when there is none of that name.
  i32 getTopologyIndex(const tName& displayName, tStatus2& status) const;

 private:
  void forgetCaches() override { topologies.clear(); }
  void readTopologies(tStatus2& status) const;

  mutable std::vector<tVRXTopology> topologies;
  mutable tVRXTopology emptyTopology;
  tYZGUID deviceGUID;
  bool brannetMode = false;
  tName storageName;
};

}  // namespace nRELVO100
