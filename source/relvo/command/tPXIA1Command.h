#pragma once

#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

// The encoder of the PXIA1 family, whose word states all the relays of a bank. It keeps nothing between calls, replaces
// the words in the vector, and never counts closures. A delay has no word: it becomes the switch state's
// advance-complete delay, and stays so after the call.
class RELVOU_API tPXIA1Command : public virtual iCommand {
  OBJECT_CLASS(tPXIA1Command, iCommand)

 public:
  void getImmediateCommands(u32 group, u32 mask, u32 values, tSwitchState& state, tCommandWords& words,
                            tStatus2& status) override;
  u32 getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32 counted,
                           tStatus2& status) override;
  void getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table, tCommandWords& words,
                           tSwitchState& state, tStatus2& status) override;
  void getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition transition,
                                        tSwitchStateTransitionOptimizationType optimization, tStatus2& status) override;
  u32 getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2& status) override;
};

}  // namespace nRELVO100
