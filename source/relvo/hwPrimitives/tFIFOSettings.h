#pragma once

#include <string>

#include "platform/primitives/tPrimitiveSettings.h"
#include "relvo/connectionState/actions.h"

namespace nRELVO100 {

// What the driver side needs to run a scan list in hardware. Getters answer whatever the status holds; a setter that
// fails leaves its field as it was. Copying may throw std::bad_alloc, and then leaves the target as it was too.
class RELVOU_API tFIFOSettings : public virtual nQVBROD100::tPrimitiveSettings {
  OBJECT_CLASS(tFIFOSettings, tPrimitiveSettings)

 public:
  tFIFOSettings() = default;
  tFIFOSettings(const tFIFOSettings& other);
  tFIFOSettings& operator=(const tFIFOSettings& other);

  // Copies all but the scan list, which can be long. The stream then tells the driver side that it was left out.
  tFIFOSettings& shallowCopy(const tFIFOSettings& other);

  const tTerminalActions& getTerminalPathActions(tStatus2&) const { return terminalPathActions; }
  const tNames& getAccessoryAdditionalEmptyTerminals(tStatus2&) const { return scan.accessoryEmptyTerminals; }
  const tName& getTopologyName(tStatus2&) const { return scan.topologyName; }
  const std::string& getCommandClass(tStatus2&) const { return scan.commandClass; }
  u32 getMaxScanlistEntryExecuteTime(tStatus2&) const { return scan.maxEntryExecuteTime; }
  u32 getContinuous(tStatus2&) const { return scan.continuous; }
  u32 getStartEnforcesWaitingForTrigger(tStatus2&) const { return scan.startEnforcesWaitingForTrigger; }
  u32 getReserveHVAB(tStatus2&) const { return scan.reserveHVAB; }
  const tGUID& getDeviceGUID(tStatus2&) const { return scan.deviceGUID; }
  nQVTQXA100::tBreakMode getBreakMode(tStatus2&) const { return scan.breakMode; }

  void setTerminalPathActions(const tTerminalActions& actions, tStatus2& status);
  void setAccessoryAdditionalEmptyTerminals(const tNames& terminals, tStatus2& status);
  void setTopologyName(const tName& name, tStatus2& status);
  void setCommandClass(const std::string& className, tStatus2& status);
  void setMaxScanlistEntryExecuteTime(u32 time, tStatus2& status);
  void setContinuous(u32 continuous, tStatus2& status);
  void setStartEnforcesWaitingForTrigger(u32 enforces, tStatus2& status);
  void setReserveHVAB(u32 reserve, tStatus2& status);
  void setDeviceGUID(const tGUID& device, tStatus2& status);

  // Unlike the others, it stores even after a failure.
  void setBreakMode(nQVTQXA100::tBreakMode mode, tStatus2&) { scan.breakMode = mode; }

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

 private:
  struct tScan {
    tNames accessoryEmptyTerminals;
    tName topologyName;
    std::string commandClass;  // the registered name of the device's encoder
    u32 maxEntryExecuteTime = 0;
    u32 continuous = 1;
    u32 startEnforcesWaitingForTrigger = 0;
    u32 reserveHVAB = 0;
    tGUID deviceGUID;
    nQVTQXA100::tBreakMode breakMode = nQVTQXA100::kBreakBeforeMake;
  };

  tTerminalActions terminalPathActions;
  u32 hasTerminalPathActions = 1;
  tScan scan;
};

}  // namespace nRELVO100
