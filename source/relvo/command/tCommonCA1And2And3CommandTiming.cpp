/*
 * Finds the execution times for the rows of an action table by wrapping the table and the caller's
 * vector in an adaptor and handing that to the model's computeMaxExecuteTimes.
 */
#include "relvo/command/tCommonCA1And2And3CommandTiming.h"

#include "platform/objects/registration.h"
#include "relvo/command/tActionTableSpecificationCommandTimingAdaptor.h"

namespace nRELVO100 {

void tCommonCA1And2And3CommandTiming::getMaxExecuteTimes(const u32& nonLatching, const tActionTableSpecification& table,
                                                         std::vector<f64>& secondsPerRow, const tCommandWords& words,
                                                         const tTimingInfo& timing, tStatus2& status) {
  // The adaptor is a local, so a model must not keep a reference to it.
  tActionTableSpecificationCommandTimingAdaptor adaptor(table, secondsPerRow, timing.getTimeBase(), status);
  computeMaxExecuteTimes(nonLatching, adaptor, words, timing, status);
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tCommonCA1And2And3CommandTiming)
