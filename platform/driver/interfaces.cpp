#include "platform/driver/interfaces.h"

#include "platform/objects/registration.h"

DEFINE_CLASS(nQVBROD100::iDriverClientCompatibilityAdapter)
DEFINE_CLASS(nQVBROD100::iDriverInitializer)
DEFINE_CLASS(nQVBROD120::iDriver)
DEFINE_CLASS(nQVBROD120::iDriverClient)
DEFINE_CLASS(nQVBROD120::iDriverFinalizer)
DEFINE_CLASS(nQVJXRPCServer100::iNetworkVersion)
