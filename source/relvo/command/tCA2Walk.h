#pragma once

#include "relvo/command/tCA2Command.h"
#include "relvo/command/tCA2RelayWriter.h"

namespace nRELVO100 {

// One pass of a CA2 or CA3 encoder over a list of relay actions. The families differ in when they power the coils of
// latching relays down and in what they do about the relay drive limit, and override those steps.
class tCA2Walk {
 public:
  tCA2Walk(const tCA2Command& encoder, tCA2RelayWriter::tMode mode, tCommandWords& words, tSwitchState& state,
           tStatus2& status);
  virtual ~tCA2Walk() = default;

  // Replaces the words. Stops at a failure, and at a close that exceeds the drive limit, which the result tells.
  bool run(const tRelayActions& actions, tActionTableSpecificationCommandAdaptor& adaptor);

 protected:
  // Follows the settling wait of "&&" on a latching switch.
  virtual void powerDownAfterSettling();
  virtual void powerDown();
  virtual void moveRelay(tRelayMove move, bool settleFollows) = 0;

  void addSettlingWait();
  void addPowerDownWord();

  // Whether closing a relay has left more non-latching relays closed than the device can drive.
  bool exceedsDriveLimit(tRelayMove move) const;

  const tCA2Command& encoder;
  tCA2RelayWriter writer;
  const tCA2RelayWriter::tMode& mode = writer.mode;
  tCommandWords& words;
  tSwitchState& state;
  tStatus2& status;
  bool exceeded = false;

 private:
  void encode(const tRelayAction& action, bool settleFollows);

  bool waited = false;   // an action has waited since the last relay word
  bool settled = false;  // and no power-down has come since
};

}  // namespace nRELVO100
