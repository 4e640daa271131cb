// Picks the stream operation by the type of the value, so that containers of any element share their stream code.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "common/status.h"

namespace nRELVO100 {

#define STREAM_ITEM(tValue, Kind)                                                       \
  inline void writeItem(iObjectWriter& writer, const tValue& value, tStatus2& status) { \
    writer.write##Kind(value, status);                                                  \
  }                                                                                     \
  inline void readItem(iObjectReader& reader, tValue& value, tStatus2& status) { value = reader.read##Kind(status); }

STREAM_ITEM(std::string, String)
STREAM_ITEM(tName, WideString)
STREAM_ITEM(i8, I8)
STREAM_ITEM(u8, U8)
STREAM_ITEM(i16, I16)
STREAM_ITEM(u16, U16)
STREAM_ITEM(i32, I32)
STREAM_ITEM(u32, U32)
STREAM_ITEM(i64, I64)
STREAM_ITEM(u64, U64)
STREAM_ITEM(f32, F32)
STREAM_ITEM(f64, F64)

#undef STREAM_ITEM

inline void writeItem(iObjectWriter& writer, const nQVVANT100::iExternalizable& value, tStatus2& status) {
  value.writeExternal(writer, status);
}

inline void readItem(iObjectReader& reader, nQVVANT100::iExternalizable& value, tStatus2& status) {
  value.readExternal(reader, status);
}

// A plain record with stream operations of its own.
template <typename T>
auto writeItem(iObjectWriter& writer, const T& record, tStatus2& status) -> decltype(record.write(writer, status)) {
  record.write(writer, status);
}

template <typename T>
auto readItem(iObjectReader& reader, T& record, tStatus2& status) -> decltype(record.read(reader, status)) {
  record.read(reader, status);
}

// A list of numbers inside another list: a u32 count, then the numbers.
inline void writeItem(iObjectWriter& writer, const std::vector<u32>& list, tStatus2& status);
inline void readItem(iObjectReader& reader, std::vector<u32>& list, tStatus2& status);

// The elements alone, without their count.
template <typename T>
void writeItems(iObjectWriter& writer, const std::vector<T>& items, tStatus2& status) {
  for (auto item = items.begin(); item != items.end() && status.isNotFatal(); ++item) writeItem(writer, *item, status);
}

// Replaces the elements; after a failure those read so far are left. The count is only a claim, so memory is taken
// as elements really arrive.
template <typename T>
void readItems(iObjectReader& reader, u64 count, std::vector<T>& items, tStatus2& status) {
  guarded(status, [&] {
    items.clear();
    while (items.size() < count) {
      // Read in place; one that fails is not left, even where its reading throws.
      T& item = items.emplace_back();
      try {
        readItem(reader, item, status);
      } catch (...) {
        items.pop_back();
        throw;
      }
      if (status.isFatal()) return items.pop_back();
    }
  });
}

// The count as a u32, then the elements.
template <typename T>
void writeCounted(iObjectWriter& writer, const std::vector<T>& items, tStatus2& status) {
  writer.writeU32(checkedNarrowToU32(items.size(), status), status);
  writeItems(writer, items, status);
}

template <typename T>
void readCounted(iObjectReader& reader, std::vector<T>& items, tStatus2& status) {
  readItems(reader, reader.readU32(status), items, status);
}

inline void writeItem(iObjectWriter& writer, const std::vector<u32>& list, tStatus2& status) {
  writeCounted(writer, list, status);
}

inline void readItem(iObjectReader& reader, std::vector<u32>& list, tStatus2& status) {
  readCounted(reader, list, status);
}

// The fields of a record, as std::tie gives them, in their order.
template <typename... T>
void writeFields(iObjectWriter& writer, std::tuple<T&...> fields, tStatus2& status) {
  std::apply([&](const T&... field) { (writeItem(writer, field, status), ...); }, fields);
}

// The field that fails may be spoiled; those after it stay as they were.
template <typename... T>
void readFields(iObjectReader& reader, std::tuple<T&...> fields, tStatus2& status) {
  std::apply([&](T&... field) { ((status.isFatal() ? void() : readItem(reader, field, status)), ...); }, fields);
}

}  // namespace nRELVO100
