#pragma once

#include "relvo/command/iBrannetCardInterface.h"
#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

// The encoder of a Brannet device: one to six matrix cards. It decides which words are needed and in which order, and
// gets each from the card interface. It does not scan, and has no relay-group form.
//
// A relay id holds the relay within its bank in bits 0-1, the bank in bits 2-9 and the card, less one, in bits 10-14.
class RELVOU_API tBrannetDeviceCommand : public virtual iCommand {
  OBJECT_CLASS(tBrannetDeviceCommand, iCommand)

 public:
  // The caller keeps the interface alive while it uses the encoder. Encoding without one is kStatusCannotHandle.
  virtual void setCardInterface(iBrannetCardInterface* cards, tStatus2& status);

  void getImmediateCommands(u32 group, u32 mask, u32 values, tSwitchState& state, tCommandWords& words,
                            tStatus2& status) override;

  // The result is 1 when a card refuses the drive load of a run of actions on one bank. The walk ends there, and the
  // relay state is as it was before that run, and so are the words: they end with those of the runs before it. A
  // numeric drive limit, which these cards do not take, gives 1 and kStatusValueOutOfRange at the first run that moves
  // a relay, and that run stays in the relay state and in the words.
  u32 getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32 counted,
                           tStatus2& status) override;

  void getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table, tCommandWords& words,
                           tSwitchState& state, tStatus2& status) override;
  void getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition transition,
                                        tSwitchStateTransitionOptimizationType optimization, tStatus2& status) override;
  u32 getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2& status) override;

 private:
  // Decides how long a "&&" waits, also when it starts the next call.
  tAction::tType lastActionType = tAction::kNone;
  iBrannetCardInterface* cardInterface = nullptr;
};

}  // namespace nRELVO100
