/*
 * Charges each command word for the flags it carries: close settling for a strobe, the
 * advance-complete time for a trigger, and the sum when both are set. A word with neither flag is
 * still reported, with a time of zero, so the adaptor is told of every word in order.
 */
#include "relvo/command/tPXIA1CommandTiming.h"

#include "platform/objects/registration.h"
#include "relvo/command/pxia1Words.h"
#include "relvo/command/tActionTableSpecificationCommandTimingAdaptor.h"

namespace nRELVO100 {

void tPXIA1CommandTiming::getMaxExecuteTimes(const u32&, const tActionTableSpecification& table,
                                             std::vector<f64>& secondsPerRow, const tCommandWords& words,
                                             const tTimingInfo& timing, tStatus2& status) {
  tActionTableSpecificationCommandTimingAdaptor adaptor(table, secondsPerRow, timing.getTimeBase(), status);
  for (const u32 word : words) {
    const u32 settling = word & nPXIA1Words::kFlagStrobe ? timing.getCloseSettlingTime(status) : 0;
    const u32 trigger = word & nPXIA1Words::kFlagTrigger ? getAdvanceCompleteTime(timing, status) : 0;
    adaptor.addCommandTime(settling + trigger, status);
  }
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tPXIA1CommandTiming)
