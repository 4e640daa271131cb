// The encoders of the KESK modules 3446, 3447 and 3448. One word carries the module's whole relay state under an upper
// half of ones, and the word 0 is a "&&". None of them scans.
#pragma once

#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

// Four groups of four relays, with exactly one relay of each group closed. A close opens the rest of its group; an open
// is kStatusNotSupported. There is no relay-group form.
class RELVOU_API tKESKA13446Command : public virtual iCommand {
  OBJECT_CLASS(tKESKA13446Command, iCommand)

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
  // The code for the closed mask of relays 0-3 or 4-7 of a bank. Anything but one closed relay is kStatusCannotHandle.
  virtual void getLowGroupCode(u32 nibble, u32& code, tStatus2& status);
  virtual void getHighGroupCode(u32 nibble, u32& code, tStatus2& status);

 private:
  u32 getStateWord(const tSwitchState& state, tStatus2& status);
};

class RELVOU_API tKESKA13447Command : public tKESKA13446Command {
  OBJECT_CLASS(tKESKA13447Command, tKESKA13446Command)

 protected:
  void getLowGroupCode(u32 nibble, u32& code, tStatus2& status) override;
  void getHighGroupCode(u32 nibble, u32& code, tStatus2& status) override;
};

// Eight independent relays: their closed mask in the low byte, and its complement in the byte above.
class RELVOU_API tKESKA13448Command : public iCommand {
  OBJECT_CLASS(tKESKA13448Command, iCommand)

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
};

}  // namespace nRELVO100
