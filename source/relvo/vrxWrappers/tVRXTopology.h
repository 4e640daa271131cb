#pragma once

#include "relvo/vrxWrappers/tVRXObject.h"

namespace nRELVO100 {

// One topology of a switch. That of a Brannet device takes its names from the cards that the device is made of.
class RELVOU_API tVRXTopology : public tVRXObject, public virtual nQVHOLM100::iVRXTopology {
 public:
  using tVRXObject::tVRXObject;

  // Until this has succeeded, the three names are kStatusCannotHandle.
  void setBrannetContext(u32 isBrannet, const tGUID& device, const tName& storageName, tStatus2& status);

  i32 getVRXDeviceID(tStatus2& status) const override;
  i32 getVRXTopologyID(tStatus2& status) const override;
  tName getDisplayName(tStatus2& status) const override;
  tName getFileName(tStatus2& status) const override;
  tName getFullTopologyName(tStatus2& status) const override;
  u32 isScanningSupported(tStatus2& status) const override;
  tNames getSourceChannels(tStatus2& status) const override;
  tNames getReservedForRoutingChannels(tStatus2& status) const override;
  tNames getLoadChannels(tStatus2& status) const override;
  tNames getAccessoryAdditionalReservedForRoutingChannels(tStatus2& status) const override;
  tName getAccessoryDestinationChannel(tStatus2& status) const override;
  u32 getNumberOfWiresPerChannel(tStatus2& status) const override;
  u32 getNumberOfRows(tStatus2& status) const override;
  u32 getNumberOfColumns(tStatus2& status) const override;
  void setSourceChannels(const tNames& channels, tStatus2& status) override;
  void setReservedForRoutingChannels(const tNames& channels, tStatus2& status) override;
  void setLoadChannels(const tNames& channels, tStatus2& status) override;
  void setAccessoryAdditionalReservedForRoutingChannels(const tNames& channels, tStatus2& status) override;

  u32 getNumberOfBanks(tStatus2& status) const;

 private:
  void readBrannetContext(tStatus2& status);
  template <typename tBrannetName>
  tName getName(u32 id, tBrannetName brannetName, tStatus2& status) const;

  bool brannetMode = false;
  tYZGUID deviceGUID;
  nQVSTOV100::tURL storageURL;
  bool initialised = false;
  u32 modelID = 0;
  u32 cardCount = 0;
};

}  // namespace nRELVO100
