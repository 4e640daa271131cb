#pragma once

#include <vector>

#include "relvo/connectionState/actions.h"

namespace nRELVO100 {

class tActionTableSpecification;
class tSwitchState;

// What the hardware of a device executes, front to back.
using tCommandWords = std::vector<u32>;

// Where a transition starts from.
enum tSwitchStateTransition : u32 {
  kTransitionFromKnownState = 0,
  kTransitionFromUnknownState = 1,
};

enum tSwitchStateTransitionOptimizationType : u32 {
  kOptimizationResetThenClose = 0,  // one word opens everything, so relays that stay closed open for a moment
  kOptimizationOpenThenClose = 1,   // relay by relay, so those that stay closed are left alone
};

// A command encoder: turns what is to be done to a device into the words that its hardware executes. It updates the
// relay-state model of the switch state as if they had been executed, so the next call starts from the state that the
// hardware will have. Calls on one switch state must not overlap.
class RELVOU_API iCommand : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iCommand)

 public:
  // Sets relay group * 32 + i for every bit i of the mask: closed where the values have a 1, else open.
  virtual void getImmediateCommands(u32 group, u32 mask, u32 values, tSwitchState& state, tCommandWords& words,
                                    tStatus2& status) = 0;

  // Carries out the actions now. With counted closures a relay opens only when each of its closes has had its open.
  // The result is 1 when the list ended at a move that the relay drive limit refuses. The words of a CA2 encoder then
  // undo each other, and its model is as it was; those of a CA3 encoder, and its model, still hold the close that went
  // over; a Brannet encoder drops the word of the group that a card refused, and puts the group back in the model.
  virtual u32 getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32 counted,
                                   tStatus2& status) = 0;

  // The words of a scan list. The table may be null; otherwise it learns how many words each of its rows took.
  virtual void getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table, tCommandWords& words,
                                   tSwitchState& state, tStatus2& status) = 0;

  // Brings the hardware to the state that the relay-state model holds.
  virtual void getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state,
                                                tSwitchStateTransition transition,
                                                tSwitchStateTransitionOptimizationType optimization,
                                                tStatus2& status) = 0;

  virtual u32 getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2& status) = 0;

  // Lets an encoder add to a list of terminal actions, knowing the type of the action that follows the list.
  virtual void getCommandExpandedTerminalActions(const tAction::tType& /*nextType*/, tTerminalActions& /*actions*/,
                                                 tStatus2& /*status*/) {}
};

}  // namespace nRELVO100
