/*
 * Reports a time for each scan-list word to an adaptor built over the action table and the
 * caller's per-row vector. Words with other operations are passed over, and the times themselves
 * come from the timing info.
 */
#include "relvo/command/tKESKA2CommandTiming.h"

#include "platform/objects/registration.h"
#include "relvo/command/keska2Words.h"
#include "relvo/command/tActionTableSpecificationCommandTimingAdaptor.h"

namespace nRELVO100 {

void tKESKA2CommandTiming::getMaxExecuteTimes(const u32&, const tActionTableSpecification& table,
                                              std::vector<f64>& secondsPerRow, const tCommandWords& words,
                                              const tTimingInfo& timing, tStatus2& status) {
  using namespace nKESKA2Words;
  tActionTableSpecificationCommandTimingAdaptor adaptor(table, secondsPerRow, timing.getTimeBase(), status);
  for (const u32 word : words) {
    switch (operationOf(word)) {
      case kOpScanChannel:
        adaptor.addCommandTime(timing.getAdvCompletePulseWidth(status) + timing.getCloseSettlingTime(status), status);
        break;
      case kOpScanDelay: adaptor.addCommandTime(timing.getScanConDelay(status), status); break;
      // The wait itself counts as taking no time, but the word is still reported, unlike those
      // that reach the default case.
      case kOpWaitForTrigger: adaptor.addCommandTime(0, status); break;
      case kOpLatch: adaptor.addCommandTime(timing.getMaxBusReleaseTime(status), status); break;
      default: break;
    }
  }
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tKESKA2CommandTiming)
