#pragma once

#include <optional>

#include "qvbrannet/utility/tGUID.h"

namespace nQVBRANNET100 {

// What a carrier says about itself. The numbered values are the driver side's own, and are named after the attributes
// that pass them on.
class tCarrierInfo : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tCarrierInfo, iCloneableExternalizable)

 public:
  // An object of another class is kStatusWrongClass.
  virtual void assign(const tObject& other, tStatus2& status) { assignRecord(*this, other, status); }
  virtual bool operator==(const tCarrierInfo& other) const;
  virtual bool operator!=(const tCarrierInfo& other) const { return !(*this == other); }

  iCloneable* clone(tStatus2& status) const override { return cloneOf(*this, status); }

  // A u32 that says whether the GUID follows, as an object; then the other fields in their order. Reading a stream
  // without a GUID keeps the one that the record has.
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

  std::optional<tGUID> guid;
  u16 value10003 = 0xFFFF;
  u32 productId = kBrannetNone;
  u32 leftFlag = 0;
  u32 rightFlag = 0;
  u16 value10007 = 0xFFFF;
  u16 value10008 = 0xFFFF;
  u32 simulated = 0;
};

}  // namespace nQVBRANNET100
