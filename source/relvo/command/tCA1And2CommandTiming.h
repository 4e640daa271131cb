#pragma once

#include "relvo/command/tCommonCA1And2And3CommandTiming.h"

namespace nRELVO100 {

// The timing of CA1 and CA2 hardware, where every group of relays takes t1 to settle.
class RELVOU_API tCA1And2CommandTiming : public tCommonCA1And2And3CommandTiming {
  OBJECT_CLASS(tCA1And2CommandTiming, tCommonCA1And2And3CommandTiming)

 protected:
  explicit tCA1And2CommandTiming(const tTimingConstants& constants) : tCommonCA1And2And3CommandTiming(constants) {}

  void computeMaxExecuteTimes(const u32& nonLatching, tActionTableSpecificationCommandTimingAdaptor& adaptor,
                              std::span<const u32> words, const tTimingInfo& timing, tStatus2& status) const override;

  // The pending times are those of the last word and of its group that have not been charged yet. Gives them their
  // values for an empty group; the result is the command time that was pending.
  virtual u32 startNewRelayGroup(u32& relaysInGroup, u32& pendingCommandTime, u32& pendingSettleTime,
                                 tStatus2& status) const;

 private:
  class tWalk;
};

// For hardware that takes two word times to start a group.
class RELVOU_API tSlowGroupStartTiming : public tCA1And2CommandTiming {
 public:
  explicit tSlowGroupStartTiming(const tTimingConstants& constants) : tCA1And2CommandTiming(constants) {}

 protected:
  u32 startNewRelayGroup(u32& relaysInGroup, u32& pendingCommandTime, u32& pendingSettleTime,
                         tStatus2& status) const override;
};

}  // namespace nRELVO100
