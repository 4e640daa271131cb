#pragma once

#include "relvo/hwPrimitives/tRelayState.h"

namespace nRELVO100 {

// The relays of the cards of a Brannet device. They have no register image: asking for one fails.
class RELVOU_API tBrannetRelayState : public tRelayState {
  OBJECT_CLASS(tBrannetRelayState, tRelayState)

 public:
  static constexpr u32 kRelaysPerBank = 4;

  void getRegisterValue(u32 registerNumber, u32 mask, u32& value, tStatus2& status) const override;
  u32 getBank(u32 relayID, tStatus2& status) const override {
    return status.isFatal() ? kNoPlace : relayID / kRelaysPerBank;
  }
  u32 getIndexInBank(u32 relayID, tStatus2& status) const override {
    return status.isFatal() ? kNoPlace : relayID % kRelaysPerBank;
  }
  u32 getRelaysPerBank(tStatus2&) const override { return kRelaysPerBank; }
};

}  // namespace nRELVO100
