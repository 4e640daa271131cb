/*
 * Registers the abstract timing model class with the platform's object system.
 */
#include "relvo/command/iCommandTiming.h"

#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::iCommandTiming)
