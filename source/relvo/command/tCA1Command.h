#pragma once

#include "relvo/command/tCommonCA1And2And3Command.h"

namespace nRELVO100 {

// The encoder of the CA1 family, whose relay word carries the state of every relay of its bank. It refuses the
// relay-group form, and never counts closures.
class RELVOU_API tCA1Command : public tCommonCA1And2And3Command {
  OBJECT_CLASS(tCA1Command, iCommand)

 public:
  tCA1Command();

  void getImmediateCommands(u32 group, u32 mask, u32 values, tSwitchState& state, tCommandWords& words,
                            tStatus2& status) override;
  u32 getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32 counted,
                           tStatus2& status) override;
  void getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table, tCommandWords& words,
                           tSwitchState& state, tStatus2& status) override;
  void getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition transition,
                                        tSwitchStateTransitionOptimizationType optimization, tStatus2& status) override;
  u32 getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2& status) override;

 private:
  void addActionCommands(const tRelayAction& action, tCommandWords& words, tSwitchState& state, tStatus2& status) const;
};

}  // namespace nRELVO100
