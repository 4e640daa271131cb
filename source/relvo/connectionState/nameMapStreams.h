// The entries of a name map in a stream, without their count: each name, followed by its value.
#pragma once

#include "common/streamItems.h"
#include "relvo/connectionState/tNameMap.h"

namespace nRELVO100 {

template <typename tValue, typename tWriteValue>
void writeEntries(iObjectWriter& writer, const tNameMap<tValue>& map, tStatus2& status, tWriteValue writeValue) {
  for (auto entry = map.begin(); entry != map.end() && status.isNotFatal(); ++entry) {
    writer.writeWideString(entry->first, status);
    writeValue(entry->second);
  }
}

// Replaces the entries; after a failure those read so far are left. A name that comes twice keeps its first value.
// Since new names go to the front of their chain, each bucket comes back in the reverse of the writer's order.
template <typename tValue, typename tReadValue>
void readEntries(iObjectReader& reader, u64 count, tNameMap<tValue>& map, tStatus2& status, tReadValue readValue) {
  guarded(status, [&] {
    map.clear();
    for (u64 i = 0; i < count; ++i) {
      const tName name = reader.readWideString(status);
      tValue value{};
      readValue(value);
      if (status.isFatal()) return;
      map.insertIfAbsent(name, std::move(value));
    }
  });
}

}  // namespace nRELVO100
