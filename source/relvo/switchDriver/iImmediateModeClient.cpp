/*
 * Registers the two immediate-mode client interfaces with the object system.
 */
#include "relvo/switchDriver/iImmediateModeClient.h"

#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::iDriverlessImmediateModeClient)
REGISTER_CLASS(nRELVO100::iImmediateModeClient)
