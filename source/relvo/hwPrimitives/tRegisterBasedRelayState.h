#pragma once

#include "relvo/hwPrimitives/tRelayState.h"

namespace nRELVO100 {

// The relays of a register-mapped switch module. A 32-bit register holds four banks, the first in its lowest byte.
class RELVOU_API tRegisterBasedRelayState : public tRelayState {
  OBJECT_CLASS(tRegisterBasedRelayState, tRelayState)

 public:
  static constexpr u32 kRelaysPerBank = 8;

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
