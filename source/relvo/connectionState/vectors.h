// Vectors with a class of their own, so that they can be created by name.
#pragma once

#include "common/tCloneableExternalizableVector.h"

namespace nRELVO100 {

// Names of channels or relays.
class RELVOU_API tChannelNamesVector : public nQVDRIVERUTILS000::tCloneableExternalizableVector<tName> {
  OBJECT_CLASS(tChannelNamesVector, tCloneableExternalizableVector)

 public:
  iCloneable* clone(tStatus2& status) const override;
};

// The numbers of the analog-bus lines that one relay connects to.
class RELVOU_API tAnalogBusLines : public nQVDRIVERUTILS000::tCloneableExternalizableVector<u32> {
  OBJECT_CLASS(tAnalogBusLines, tCloneableExternalizableVector)

 public:
  iCloneable* clone(tStatus2& status) const override;
};

}  // namespace nRELVO100
