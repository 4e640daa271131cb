#pragma once

#include "relvo/connectionState/nameMapStreams.h"

namespace nRELVO100 {

// The base of the name maps that are objects of the framework. Their stream is the count as a u64, then the entries.
template <typename tValue>
class tCloneableExternalizableHashMap : public tNameMap<tValue>, public virtual iCloneableExternalizable {
 public:
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override {
    writer.writeU64(this->size(), status);
    writeEntries(writer, *this, status, [&](const tValue& value) { value.writeExternal(writer, status); });
  }

  // Replaces the entries. After a failure those read so far are left.
  void readExternal(iObjectReader& reader, tStatus2& status) override {
    readEntries(reader, reader.readU64(status), *this, status,
                [&](tValue& value) { value.readExternal(reader, status); });
  }
};

}  // namespace nRELVO100
