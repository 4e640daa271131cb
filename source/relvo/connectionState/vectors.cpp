/*
 * Registers the two vector classes by name and clones each through its own type, so that a copy
 * keeps its class.
 */
#include "relvo/connectionState/vectors.h"

#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::tAnalogBusLines)
REGISTER_CLASS(nRELVO100::tChannelNamesVector)

namespace nRELVO100 {

iCloneable* tChannelNamesVector::clone(tStatus2& status) const { return cloneOf(*this, status); }
iCloneable* tAnalogBusLines::clone(tStatus2& status) const { return cloneOf(*this, status); }

}  // namespace nRELVO100
