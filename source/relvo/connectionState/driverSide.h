// What a switch state needs from the driver side in order to reset or restore the hardware. The driver side implements
// and owns both.
#pragma once

#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

class RELVOU_API iImmediateModePrimitive {
 public:
  virtual ~iImmediateModePrimitive() = default;

  // Executes command words on the device.
  virtual void executeCommands(const tCommandWords& words, tStatus2& status) = 0;

  // Asked after an execution. Nonzero when the module status is to be told of it.
  virtual u32 needsModuleStatusUpdate(tStatus2& status) = 0;
};

class RELVOU_API tModuleStatus {
 public:
  virtual ~tModuleStatus() = default;

  // The switch state was marked dirty, or a reset is starting.
  virtual void onSwitchStateDirty(tStatus2& status) = 0;
  virtual void onCommandsExecuted(tStatus2& status) = 0;
};

}  // namespace nRELVO100
