#include "platform/primitives/tPrimitiveSettings.h"

#include "platform/objects/registration.h"

DEFINE_CLASS(nQVBROD100::iPrimitiveSettings)
DEFINE_CLASS(nQVBROD100::tPrimitiveSettings)

namespace nQVBROD100 {

u32 tPrimitiveSettings::getRuntimePrimitiveID(tStatus2&) const { return runtimePrimitiveID; }

void tPrimitiveSettings::setRuntimePrimitiveID(u32 id, tStatus2& status) {
  if (status.isNotFatal()) runtimePrimitiveID = id;
}

void tPrimitiveSettings::writeExternal(nQVVANT100::iObjectWriter& writer, tStatus2& status) const {
  writer.writeU32(runtimePrimitiveID, status);
}

void tPrimitiveSettings::readExternal(nQVVANT100::iObjectReader& reader, tStatus2& status) {
  setRuntimePrimitiveID(reader.readU32(status), status);
}

}  // namespace nQVBROD100
