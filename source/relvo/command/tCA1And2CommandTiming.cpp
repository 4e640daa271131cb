/*
 * Works out what each relay word costs while a base-class walk goes through the words. Two pending
 * amounts link the words: the command time of the last one and the settling time of its group. At
 * a group boundary both are refilled through the model's virtual startNewRelayGroup, so a derived
 * model can change what starting a group costs.
 */
#include "relvo/command/tCA1And2CommandTiming.h"

#include <utility>

#include "platform/objects/registration.h"
#include "relvo/command/tCATimingWalk.h"

namespace nRELVO100 {

// A word's own time is charged to the word after it.
class tCA1And2CommandTiming::tWalk final : public tCATimingWalk {
 public:
  tWalk(const tCA1And2CommandTiming& model, bool nonLatching, const tTimingInfo& timing, tStatus2& status)
      : tCATimingWalk(model.getTimingConstants(), nonLatching, timing, status), model(model) {}

 private:
  u32 getRelayCommandTime(u32, bool overflows) override {
    u32 time = 0;
    if (overflows) {
      // The old group has to settle first. That wait also counts against the pending command time,
      // so elapse must run before endGroup returns what is left of it.
      time = pendingSettleTime;
      elapse(time);
      time += endGroup();
    }
    pendingSettleTime = constants.t1;
    // With t2 = 400 and nothing pending, two words without overflow cost 0 and then 400, and
    // another 400 stays pending.
    return time + std::exchange(pendingCommandTime, constants.t2);
  }

  u32 endGroup() override {
    return model.startNewRelayGroup(relaysInGroup, pendingCommandTime, pendingSettleTime, status);
  }

  u32 getPendingSettleTime() const override { return pendingSettleTime; }

  void elapse(u32 time) override {
    runDown(pendingCommandTime, time);
    runDown(pendingSettleTime, time);
  }

  const tCA1And2CommandTiming& model;
  u32 pendingCommandTime = 0;
  u32 pendingSettleTime = 0;
};

void tCA1And2CommandTiming::computeMaxExecuteTimes(const u32& nonLatching,
                                                   tActionTableSpecificationCommandTimingAdaptor& adaptor,
                                                   std::span<const u32> words, const tTimingInfo& timing,
                                                   tStatus2& status) const {
  tWalk(*this, nonLatching, timing, status).run(words, adaptor);
}

u32 tCA1And2CommandTiming::startNewRelayGroup(u32& relaysInGroup, u32& pendingCommandTime, u32& pendingSettleTime,
                                              tStatus2& status) const {
  if (status.isFatal()) return 0;
  relaysInGroup = 0;
  pendingSettleTime = getTimingConstants().t1;
  return std::exchange(pendingCommandTime, getTimingConstants().t2);
}

u32 tSlowGroupStartTiming::startNewRelayGroup(u32& relaysInGroup, u32& pendingCommandTime, u32& pendingSettleTime,
                                              tStatus2& status) const {
  const u32 time =
      tCA1And2CommandTiming::startNewRelayGroup(relaysInGroup, pendingCommandTime, pendingSettleTime, status);
  // The base has just set this to t2, so 400 becomes 800 and is charged later. After a failure the
  // base leaves the value alone, and doubling it would be wrong.
  if (status.isNotFatal()) pendingCommandTime *= 2;
  return time;
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tCA1And2CommandTiming)
