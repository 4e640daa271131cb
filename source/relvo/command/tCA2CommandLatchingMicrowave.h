#pragma once

#include "relvo/command/tCA2Command.h"

namespace nRELVO100 {

// The CA2 encoder for latching microwave relays, which must settle and be powered down after every single move. Relay
// actions are encoded as latching whatever the switch state says.
class RELVOU_API tCA2CommandLatchingMicrowave : public tCA2Command {
 public:
  // Puts "&&" after every connect and disconnect that lacks one. All or nothing.
  void getCommandExpandedTerminalActions(const tAction::tType& nextType, tTerminalActions& actions,
                                         tStatus2& status) override;

 protected:
  using tCA2Command::tCA2Command;

  u32 getRelayActionsCommands(bool scanning, bool counted, const tRelayActions& actions,
                              tActionTableSpecificationCommandAdaptor& adaptor, tCommandWords& words,
                              tSwitchState& state, tStatus2& status) const override;
};

}  // namespace nRELVO100
