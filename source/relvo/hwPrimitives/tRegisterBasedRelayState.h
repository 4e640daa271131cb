#pragma once

#include "relvo/hwPrimitives/tRelayState.h"

namespace nRELVO100 {

// The relays of a register-mapped switch module. A 32-bit register holds four banks, the first in its lowest byte.
class RELVOU_API tRegisterBasedRelayState : public tRelayStateInEqualBanks<8> {
  OBJECT_CLASS(tRegisterBasedRelayState, tRelayState)

 public:
  void getRegisterValue(u32 registerNumber, u32 mask, u32& value, tStatus2& status) const override;
};

}  // namespace nRELVO100
