/*
 * Streams a vector of GUIDs as a counted list.
 */
#include "qvbrannet/utility/tGUID.h"

#include "common/streamItems.h"
#include "platform/objects/registration.h"

REGISTER_CLASS(nQVBRANNET100::tGUID)
REGISTER_CLASS(nQVBRANNET100::tGUIDVector)
REGISTER_CLASS(nQVBRANNET100::tGUIDMap)

namespace nQVBRANNET100 {

void tGUIDVector::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  nRELVO100::writeCounted(writer, *this, status);
}

void tGUIDVector::readExternal(iObjectReader& reader, tStatus2& status) {
  // A failure from before the call leaves the GUIDs alone; without this return the clear below
  // would drop them.
  if (status.isFatal()) return;
  nRELVO100::readCounted(reader, *this, status);
  if (status.isFatal()) clear();
}

}  // namespace nQVBRANNET100
