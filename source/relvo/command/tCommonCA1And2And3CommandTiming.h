/*
 * Splits the timing of a command list in two: getMaxExecuteTimes is the common entry point, and
 * computeMaxExecuteTimes is the part that a derived model supplies.
 */
#pragma once

#include <span>

#include "relvo/command/iCommandTiming.h"
#include "relvo/command/modelConstants.h"

namespace nRELVO100 {

class tActionTableSpecificationCommandTimingAdaptor;

// The constants of a timing model of the CA families. The models themselves are in timingModels.h.
class RELVOU_API tCommonCA1And2And3CommandTiming : public virtual iCommandTiming {
  OBJECT_CLASS(tCommonCA1And2And3CommandTiming, iCommandTiming)

 public:
  void getMaxExecuteTimes(const u32& nonLatching, const tActionTableSpecification& table,
                          std::vector<f64>& secondsPerRow, const tCommandWords& words, const tTimingInfo& timing,
                          tStatus2& status) override;

  const tTimingConstants& getTimingConstants() const { return constants; }

 protected:
  explicit tCommonCA1And2And3CommandTiming(const tTimingConstants& constants) : constants(constants) {}

  // The times leave through the adaptor, which getMaxExecuteTimes has built over the table and
  // secondsPerRow, so a model needs no access to either.
  virtual void computeMaxExecuteTimes(const u32& nonLatching, tActionTableSpecificationCommandTimingAdaptor& adaptor,
                                      std::span<const u32> words, const tTimingInfo& timing,
                                      tStatus2& status) const = 0;

 private:
  // Held by value, so the constructor's argument need not outlive the model. Derived models read
  // it through getTimingConstants.
  tTimingConstants constants;
};

}  // namespace nRELVO100
