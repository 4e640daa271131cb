#pragma once

#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

// The encoder of the KESK multiplexer modules 3406 and 3407. It has no relay-group form. Unlike other encoders, it adds
// the words of a scan list or a transition to those already in the vector.
//
// It scans only in the multiplexer topologies, and only lists made of entries of this shape:
//
//     [waits for a trigger] [delay]  closes of one channel  <sa> <wft>  opens of its channel relays  && or &
//
// A channel is one relay in two-wire mode, the relays r and r + 16 in four-wire mode, or "cjtemp"; in one-wire mode the
// closes also set "hlselect" and "1wire". A list may end after a wait, a delay or a separator.
class RELVOU_API tKESKA2Command : public virtual iCommand {
  OBJECT_CLASS(tKESKA2Command, iCommand)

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

 private:
  class tScanner;

  // What the actions of the current scan entry have done to its relays.
  struct tEntry {
    enum tState { kOpened, kClosed, kUntouched };

    // The channel is remembered until the next one closes.
    void reset() { *this = {entryChannelId}; }

    u32 entryChannelId = 0;    // the channel relay, or "cjtemp", that it closed first
    bool pairPending = false;  // the second relay of a four-wire pair is awaited
    tState channelState = kUntouched;
    tState hlselectState = kUntouched;
    tState oneWireState = kUntouched;
  };

  // Only the entry's opens end it, so it outlasts a list that stops, or fails, before them.
  tEntry entry;
};

}  // namespace nRELVO100
