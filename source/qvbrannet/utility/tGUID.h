#pragma once

#include <vector>

#include "qvbrannet/utility/tRecordMap.h"

namespace nQVBRANNET100 {

// The framework's GUID, with the same stream, under the class name by which a carrier sends it.
class tGUID : public nQVVANT100::tGUID {
  OBJECT_CLASS(tGUID, nQVVANT100::tGUID)

 public:
  tGUID() = default;
  tGUID(const tYZGUID& plain) : nQVVANT100::tGUID(plain) {}

  // All zero after a failure.
  tYZGUID toPlain(tStatus2& status) const { return status.isFatal() ? tYZGUID{} : getPlain(); }

  iCloneable* clone(tStatus2& status) const override { return cloneOf(*this, status); }
};

// The stream is a u32 count and the GUIDs.
class tGUIDVector : public std::vector<tGUID>, public virtual iCloneableExternalizable {
  OBJECT_CLASS(tGUIDVector, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override { return cloneOf(*this, status); }
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;

  // Replaces the GUIDs. A failure leaves the vector empty.
  void readExternal(iObjectReader& reader, tStatus2& status) override;
};

class tGUIDMap : public tRecordMap<tGUID> {
  OBJECT_CLASS(tGUIDMap, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override { return cloneOf(*this, status); }
};

}  // namespace nQVBRANNET100
