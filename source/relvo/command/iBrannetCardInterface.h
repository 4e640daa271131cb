#pragma once

#include "common/names.h"

namespace nRELVO100 {

// The cards of one Brannet device, as its encoder sees them. The driver side implements this: only it knows the layout
// of their words and how much drive load a card can bear. Cards count from 1 and banks from 0.
class RELVOU_API iBrannetCardInterface {
 public:
  // What a bank word does to one relay.
  enum tRelayCode : u32 {
    kReleaseCoil = 0,  // which opens a non-latching relay, and leaves a latching one where it is
    kClose = 1,
    kOpen = 2,  // latching relays only
    kUnchanged = 3,
  };

  static constexpr u32 kMaxDelay = 1'677'721;

  // Sets the four relays of a bank, each by its tRelayCode.
  virtual u32 getBankCommand(u32 card, u32 bank, u32 code0, u32 code1, u32 code2, u32 code3, tStatus2& status) = 0;

  // Makes the bank words before it take effect.
  virtual u32 getApplyCommand(tStatus2& status) = 0;

  // Waits until the relays have settled.
  virtual u32 getSettleCommand(tStatus2& status) = 0;

  // Waits from 1 to kMaxDelay microseconds.
  virtual u32 getDelayCommand(u32 microseconds, tStatus2& status) = 0;

  virtual u32 getProductID(tStatus2& status) = 0;

  // How many microseconds the coil of a latching relay must be driven.
  virtual void getOperateTimes(u32& closeTime, u32& openTime, tStatus2& status) = 0;

  // The drive load of a card's non-latching relays. The result is 0 when the change is refused. The encoder always
  // passes 0 as the reserved argument.
  virtual u32 increaseLoad(u32 card, u32 reserved, u32 amount, tStatus2& status) = 0;
  virtual u32 decreaseLoad(u32 card, u32 reserved, u32 amount, tStatus2& status) = 0;
  virtual u32 clearLoad(u32 card, u32 reserved, tStatus2& status) = 0;

  virtual ~iBrannetCardInterface() = default;
};

}  // namespace nRELVO100
