#include "platform/objects/streams.h"

#include "platform/objects/registration.h"

REGISTER_CLASS(nQVVANT100::iCloneable)
REGISTER_CLASS(nQVVANT100::iExternalizable)
REGISTER_CLASS(nQVVANT100::iCloneableExternalizable)

namespace nQVVANT100 {

void iObjectWriter::writeObject(const iExternalizable& object, tStatus2& status) {
  writeString(object.getClass(status).getName(), status);
  object.writeExternal(*this, status);
}

}  // namespace nQVVANT100
