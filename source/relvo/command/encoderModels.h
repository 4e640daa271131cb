// One class for each CA2 and CA3 model. The store names the class of a device, and the driver side creates it by name.
#pragma once

#include "relvo/command/tCA2CommandLatchingMicrowave.h"
#include "relvo/command/tCA3Command.h"

#define MODEL_IN(nSpace, tModel, tBase, group, t1, t2, templateWord, LINKAGE) \
  namespace nSpace {                                                          \
  class LINKAGE tModel : public tBase {                                       \
    OBJECT_CLASS(tModel, tBase)                                               \
   public:                                                                    \
    tModel() : tBase({group, t1, t2}, templateWord) {}                        \
  };                                                                          \
  }
#include "relvo/command/encoderModels.inc"
