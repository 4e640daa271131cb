/*
 * Registers each timing class in timingModels.inc by expanding that list with a macro that uses
 * only the class name.
 */
#include "relvo/command/timingModels.h"

#include "platform/objects/registration.h"

#define TIMING_MODEL(tModel, ...) REGISTER_CLASS(nRELVO100::nCA1And2CommandTimingSeeds::tModel)
#include "relvo/command/timingModels.inc"
