// The settings of one hardware primitive, on their way from their creator to the driver side.
#pragma once

#include "platform/objects/streams.h"

namespace nQVBROD100 {

using nQVTRAK100::tStatus2;

class PLATFORM_API iPrimitiveSettings : public virtual nQVVANT100::iCloneableExternalizable {
  OBJECT_CLASS(iPrimitiveSettings, nQVVANT100::iCloneableExternalizable)

 public:
  // The id under which the driver side knows the primitive; 0 until it is set.
  virtual u32 getRuntimePrimitiveID(tStatus2& status) const = 0;
  virtual void setRuntimePrimitiveID(u32 id, tStatus2& status) = 0;
};

// The base of all settings. Its stream, with which theirs begin, is the id as a u32.
class PLATFORM_API tPrimitiveSettings : public virtual iPrimitiveSettings {
  OBJECT_CLASS(tPrimitiveSettings, iPrimitiveSettings)

 public:
  u32 getRuntimePrimitiveID(tStatus2& status) const override;
  void setRuntimePrimitiveID(u32 id, tStatus2& status) override;

  void writeExternal(nQVVANT100::iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(nQVVANT100::iObjectReader& reader, tStatus2& status) override;

 private:
  u32 runtimePrimitiveID = 0;
};

}  // namespace nQVBROD100
