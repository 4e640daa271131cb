#pragma once

#include "qvbrannet/utility/tDeviceInfo.h"

namespace nQVBRANNET100 {

// The devices of one carrier, no two of which share a slot. A device's index is its lowest slot.
class tDeviceInfoManager {
 public:
  tDeviceInfoManager() = default;
  tDeviceInfoManager(const tDeviceInfoMap& initialDevices, tStatus2& status);
  virtual ~tDeviceInfoManager() = default;

  virtual void addDeviceInfo(const tDeviceInfo& device, tStatus2& status);

  // Gives the cards that the device had.
  virtual tCardInfoMap removeDeviceInfo(u32 index, tStatus2& status);

  // Valid until the device is removed. Null on a failure.
  virtual const tDeviceInfo* getDeviceInfo(u32 index, tStatus2& status) const;

  virtual void getAllCardInfos(tCardInfoMap& cards, tStatus2& status) const;
  virtual const tDeviceInfoMap& getDeviceInfoMap() const { return devices; }

  bool isSlotInUse(u32 slot, tStatus2& status) const;
  void swap(tDeviceInfoManager& other) noexcept { devices.swap(other.devices); }

 private:
  tDeviceInfoMap devices;
};

}  // namespace nQVBRANNET100
