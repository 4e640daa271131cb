#include "qvbrannet/utility/tGUID.h"

#include "common/streamItems.h"
#include "platform/objects/registration.h"

REGISTER_CLASS(nQVBRANNET100::tGUID)
REGISTER_CLASS(nQVBRANNET100::tGUIDVector)
REGISTER_CLASS(nQVBRANNET100::tGUIDMap)

namespace nQVBRANNET100 {

void tGUIDVector::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  writer.writeU32(nRELVO100::checkedNarrowToU32(size(), status), status);
  nRELVO100::writeItems(writer, *this, status);
}

void tGUIDVector::readExternal(iObjectReader& reader, tStatus2& status) {
  const u32 count = reader.readU32(status);
  if (status.isFatal()) return;
  nRELVO100::readItems(reader, count, *this, status);
  if (status.isFatal()) clear();
}

}  // namespace nQVBRANNET100
