/*
 * Works out the longest execution times of CA3 words by running a tCA3TimingWalk over them. The
 * base walk calls back for relay words, power-downs and delays, and this class keeps two
 * countdowns, one for closing relays and one for opening ones. Passing time runs both down
 * together, so a delay waits for the longer one.
 */
#include "relvo/command/tCA3CommandTiming.h"

#include <algorithm>

#include "platform/objects/registration.h"
#include "relvo/command/caWords.h"
#include "relvo/command/tCATimingWalk.h"

namespace nRELVO100 {
namespace {

using namespace nCAWords;

class tCA3TimingWalk final : public tCATimingWalk {
 public:
  using tCATimingWalk::tCATimingWalk;

 private:
  // With 1000 left to close, 3000 to open and t2 at 100, a word that overflows takes 1000 + 100 +
  // 100 = 1200. The earlier opening then has 1800 left, before the word's own relays start their
  // countdown.
  u32 getRelayCommandTime(u32 word, bool overflows) override {
    u32 time = 0;
    if (overflows) {
      // The next group waits for the relays that are closing, but not for those that are opening.
      time = spend(pendingClose);
      time += endGroup();
    }
    time += spend(constants.t2);
    if (relaysWith(word, kFieldClose)) pendingClose = timing.getCloseSettlingTime(status);
    if (relaysWith(word, nonLatching ? kFieldRelease : kFieldPulseOpen))
      pendingOpen = timing.getOpenSettlingTime(status);
    return time;
  }

  // Lets its time elapse itself, because run does not call elapse for a power-down.
  u32 endGroup() override {
    relaysInGroup = 0;
    return spend(constants.t2);
  }

  u32 getPendingSettleTime() const override { return std::max(pendingClose, pendingOpen); }

  void elapse(u32 time) override {
    runDown(pendingClose, time);
    runDown(pendingOpen, time);
  }

  // time is a copy, so spend(pendingClose) returns the full wait although elapse has run
  // pendingClose down to 0.
  u32 spend(u32 time) {
    elapse(time);
    return time;
  }

  u32 pendingClose = 0;
  u32 pendingOpen = 0;
};

}  // namespace

void tCA3CommandTiming::computeMaxExecuteTimes(const u32& nonLatching,
                                               tActionTableSpecificationCommandTimingAdaptor& adaptor,
                                               std::span<const u32> words, const tTimingInfo& timing,
                                               tStatus2& status) const {
  tCA3TimingWalk(getTimingConstants(), nonLatching, timing, status).run(words, adaptor);
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tCA3CommandTiming)
