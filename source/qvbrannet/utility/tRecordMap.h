#pragma once

#include <map>
#include <vector>

#include "qvbrannet/names.h"

namespace nQVBRANNET100 {

// The body of the maps of records. The stream is a u32 count, then each key and its record in ascending order.
template <typename tRecord>
class tRecordMap : public std::map<u32, tRecord>, public virtual iCloneableExternalizable {
 public:
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override {
    writer.writeU32(nRELVO100::checkedNarrowToU32(this->size(), status), status);
    for (const auto& [key, record] : *this) {
      writer.writeU32(key, status);
      record.writeExternal(writer, status);
    }
  }

  // Replaces the entries. A key that comes twice keeps its first record; a failure in an entry leaves the map empty.
  void readExternal(iObjectReader& reader, tStatus2& status) override {
    const u32 count = reader.readU32(status);
    guarded(status, [&] {
      this->clear();
      std::map<u32, tRecord> entries;
      for (u32 i = 0; i < count && status.isNotFatal(); ++i) {
        const u32 key = reader.readU32(status);
        tRecord record;
        record.readExternal(reader, status);
        entries.emplace(key, std::move(record));
      }
      if (status.isNotFatal()) this->swap(entries);
    });
  }

  // Null when there is none.
  const tRecord* findRecord(u32 key) const {
    const auto entry = this->find(key);
    return entry == this->end() ? nullptr : &entry->second;
  }

  // These two give keys in ascending order, and may throw std::bad_alloc.
  std::vector<u32> getKeys() const {
    std::vector<u32> keys;
    for (const auto& entry : *this) keys.push_back(entry.first);
    return keys;
  }

  // Those whose record the other map lacks, or has in another form.
  std::vector<u32> getKeysNotMatchedBy(const tRecordMap& other) const {
    std::vector<u32> keys;
    for (const auto& [key, record] : *this) {
      const tRecord* const counterpart = other.findRecord(key);
      if (!counterpart || *counterpart != record) keys.push_back(key);
    }
    return keys;
  }
};

// The body of a record's assignment from an object of unknown class.
template <typename tRecord>
void assignRecord(tRecord& record, const nQVVANT100::tObject& other, tStatus2& status) {
  const tRecord* const source = nQVVANT100::objectCast<tRecord>(&other);
  if (!source) status.setCode(kStatusWrongClass);
  if (status.isNotFatal()) record = *source;
}

}  // namespace nQVBRANNET100
