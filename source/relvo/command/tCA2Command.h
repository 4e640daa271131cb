#pragma once

#include "relvo/command/tCommonCA1And2And3Command.h"

namespace nRELVO100 {

class tActionTableSpecificationCommandAdaptor;

// The encoder of the CA2 family, whose relay word leaves alone the relays that it does not name. Its models are in
// encoderModels.h.
//
// Of latching relays it tracks the driven coils, flushes the drive when they are too many, and powers them down. Of
// non-latching relays it can count closures, and it holds them to the drive limit: the close that exceeds it ends the
// list, and is followed by words that put every relay back as it was before the call, as the model is.
class RELVOU_API tCA2Command : public tCommonCA1And2And3Command {
  OBJECT_CLASS(tCA2Command, iCommand)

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

 protected:
  friend class tCA2Walk;

  tCA2Command(const tTimingConstants& timing, u32 templateWord) : tCommonCA1And2And3Command(timing, templateWord) {}

  // The result is 1 when a close exceeded the relay drive limit.
  virtual u32 getRelayActionsCommands(bool scanning, bool counted, const tRelayActions& actions,
                                      tActionTableSpecificationCommandAdaptor& adaptor, tCommandWords& words,
                                      tSwitchState& state, tStatus2& status) const;
};

}  // namespace nRELVO100
