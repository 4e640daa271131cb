/*
 * Registers the abstract encoder interface with the platform's object system.
 */
#include "relvo/connectionState/iCommand.h"

#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::iCommand)
