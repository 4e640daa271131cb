#pragma once

#include "common/names.h"

namespace nRELVO100 {

class tSwitchState;
class tVRXSwitch;

// Constructing one fills a new switch state for a topology of the switch: the times and the channels' usage from the
// store, the rest from the topology files.
class RELVOU_API tSwitchStateInitializer {
 public:
  tSwitchStateInitializer(const tVRXSwitch& stored, const tName& topology, tSwitchState& state, tStatus2& status);
};

}  // namespace nRELVO100
