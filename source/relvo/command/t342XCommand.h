#pragma once

#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

// The encoder of the 342X modules. A command is two words, in which relay r is bit r: a mask of the relays to write,
// then their states. It has no relay-group form, and answers a scan list with neither words nor a failure.
class RELVOU_API t342XCommand : public virtual iCommand {
  OBJECT_CLASS(t342XCommand, iCommand)

 public:
  void getImmediateCommands(u32 group, u32 mask, u32 values, tSwitchState& state, tCommandWords& words,
                            tStatus2& status) override;
  u32 getImmediateCommands(const tRelayActions& actions, tCommandWords& words, tSwitchState& state, u32 counted,
                           tStatus2& status) override;
  void getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table, tCommandWords& words,
                           tSwitchState& state, tStatus2& status) override;
  void getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition transition,
                                        tSwitchStateTransitionOptimizationType optimization, tStatus2& status) override;
  u32 getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(tStatus2&) override { return 0; }

 protected:
  // How the states go into the data word. Here a closed relay is a 1.
  virtual void initWord(u32& word, tStatus2& status);                               // every relay open
  virtual void setBit(u32 id, u32& word, tStatus2& status);                         // this relay closed
  virtual void clearBit(u32 id, u32& word, tStatus2& status);                       // this relay open
  virtual void setBankByte(u32 closedMask, u32 byte, u32& word, tStatus2& status);  // these relays closed
};

// The same for a module whose data bits are active low.
class RELVOU_API t3427RCommand : public t342XCommand {
  OBJECT_CLASS(t3427RCommand, t342XCommand)

 protected:
  void initWord(u32& word, tStatus2& status) override;
  void setBit(u32 id, u32& word, tStatus2& status) override;
  void clearBit(u32 id, u32& word, tStatus2& status) override;
  void setBankByte(u32 closedMask, u32 byte, u32& word, tStatus2& status) override;
};

}  // namespace nRELVO100
