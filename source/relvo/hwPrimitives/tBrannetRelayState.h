#pragma once

#include "relvo/hwPrimitives/tRelayState.h"

namespace nRELVO100 {

// The relays of the cards of a Brannet device. They have no register image: asking for one fails.
class RELVOU_API tBrannetRelayState : public tRelayStateInEqualBanks<4> {
  OBJECT_CLASS(tBrannetRelayState, tRelayState)

 public:
  void getRegisterValue(u32 registerNumber, u32 mask, u32& value, tStatus2& status) const override;
};

}  // namespace nRELVO100
