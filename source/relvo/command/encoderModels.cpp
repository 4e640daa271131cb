/*
 * Expands the model list again, this time to register each class.
 */
#include "relvo/command/encoderModels.h"

#include "platform/objects/registration.h"

#define MODEL_IN(nSpace, tModel, ...) REGISTER_CLASS(nSpace::tModel)
#include "relvo/command/encoderModels.inc"
