#pragma once

#include "relvo/command/tCA2Command.h"

namespace nRELVO100 {

// The encoder of the CA3 family: the words of CA2, for hardware that waits for its relays to settle by itself. The
// close that exceeds the drive limit ends the list, and is not undone.
class RELVOU_API tCA3Command : public tCA2Command {
  OBJECT_CLASS(tCA3Command, tCA2Command)

 protected:
  using tCA2Command::tCA2Command;

  void addDelayCommands(const tTimingInfo& timing, const tAction& delay, tCommandWords& words, u32 templateWord,
                        bool settled, tStatus2& status) const override;
  void addSettlingWaitCommand(const tTimingInfo& timing, tCommandWords& words, tStatus2& status) const override;
  u32 getRelayActionsCommands(bool scanning, bool counted, const tRelayActions& actions,
                              tActionTableSpecificationCommandAdaptor& adaptor, tCommandWords& words,
                              tSwitchState& state, tStatus2& status) const override;
};

}  // namespace nRELVO100
