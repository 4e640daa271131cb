// The stream of a map by number: the count as a u64, then each key and its value in ascending order.
#pragma once

#include <map>

#include "common/status.h"

namespace nRELVO100 {

template <typename tValue>
void writeNumberedMap(iObjectWriter& writer, const std::map<u32, tValue>& map, tStatus2& status) {
  writer.writeU64(map.size(), status);
  for (const auto& [key, value] : map) {
    writer.writeU32(key, status);
    value.writeExternal(writer, status);
  }
}

// Replaces the entries. A key that comes twice keeps its first value.
template <typename tValue>
void readNumberedMap(iObjectReader& reader, std::map<u32, tValue>& map, tStatus2& status) {
  guarded(status, [&] {
    map.clear();
    for (u64 left = reader.readU64(status); left > 0; --left) {
      const u32 key = reader.readU32(status);
      tValue value;
      value.readExternal(reader, status);
      if (status.isFatal()) return;
      map.try_emplace(map.end(), key, std::move(value));
    }
  });
}

}  // namespace nRELVO100
