// The encoders of the models 3453 and 6473.
#pragma once

#include "relvo/command/tCA2Command.h"

namespace nRELVO100 {

// A CA2 encoder whose transition takes the banks in a fixed order. It refuses one from an unknown hardware state and
// one in the model's "Independent" topology.
class RELVOU_API tCommon3453And6473Command : public tCA2Command {
 public:
  // In an "Independent" topology that asks for a reset before scanning, no relay may be closed.
  void getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table, tCommandWords& words,
                           tSwitchState& state, tStatus2& status) override;
  void getSwitchStateTransitionCommands(tCommandWords& words, tSwitchState& state, tSwitchStateTransition transition,
                                        tSwitchStateTransitionOptimizationType optimization, tStatus2& status) override;

 protected:
  struct tModel;

  explicit tCommon3453And6473Command(const tModel& model);

  static const tModel k3453;
  static const tModel k6473;

 private:
  const tModel& model;
};

class RELVOU_API tCA23453Command : public tCommon3453And6473Command {
  OBJECT_CLASS(tCA23453Command, tCA2Command)

 public:
  tCA23453Command();
};

class RELVOU_API tCA26473Command : public tCommon3453And6473Command {
  OBJECT_CLASS(tCA26473Command, tCA2Command)

 public:
  tCA26473Command();
};

}  // namespace nRELVO100
