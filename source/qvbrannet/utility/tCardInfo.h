#pragma once

#include "qvbrannet/utility/tRecordMap.h"

namespace nQVBRANNET100 {

// One card in a slot of a carrier. The stream is the fields in their order.
class tCardInfo : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tCardInfo, iCloneableExternalizable)

 public:
  // An object of another class is kStatusWrongClass.
  virtual void assign(const tObject& other, tStatus2& status) { assignRecord(*this, other, status); }
  virtual bool operator==(const tCardInfo& other) const;
  virtual bool operator!=(const tCardInfo& other) const { return !(*this == other); }

  iCloneable* clone(tStatus2& status) const override { return cloneOf(*this, status); }
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

  u32 slot = kBrannetNone;
  u32 simulated = 0;
  u32 productId = kBrannetNone;
  u32 reportedValue = kBrannetNone;
  u32 combinable = 0;  // set when the slot holds a card at all
  u32 present = 0;
  u32 modelValue = 0;
  i32 cardClass = -1;
};

// By slot.
class tCardInfoMap : public tRecordMap<tCardInfo> {
  OBJECT_CLASS(tCardInfoMap, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override { return cloneOf(*this, status); }
};

}  // namespace nQVBRANNET100
