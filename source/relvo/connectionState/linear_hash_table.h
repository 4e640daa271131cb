#pragma once

#include <vector>

#include "common/names.h"

namespace nRELVO100 {

class tSwitchChannelDataMap;

// The index that numbers a switch's channels: a linear-hashing table from names to values. A channel's id is its place
// in table order (buckets in ascending order, each in the order of insertion), and peers work the ids out for
// themselves, so the hash, the bucket rule and the moment of every split are fixed.
//
// The hash ignores the case of A to Z only. Other spellings that compare equal, such as "É" and "é", are two keys.
class RELVOU_API tLinearHashTable {
 public:
  struct tEntry {
    u32 hash;
    tName name;
    i32 value;
  };

  // Where a name lives or would live. The index is 0 when it is not found.
  struct tLocation {
    bool found;
    std::size_t bucket;
    std::size_t index;
  };

  // Walks in table order. Valid until the table changes.
  class tIterator {
   public:
    tIterator(const tLinearHashTable& table, std::size_t bucket, std::size_t index)
        : table(&table), bucket(bucket), index(index) {}

    const tEntry& operator*() const { return table->buckets[bucket][index]; }
    const tEntry* operator->() const { return &**this; }
    bool operator==(const tIterator&) const = default;

    tIterator& operator++() {
      if (++index == table->buckets[bucket].size()) *this = {*table, table->nextNonEmptyBucket(bucket + 1), 0};
      return *this;
    }

   private:
    const tLinearHashTable* table;
    std::size_t bucket;
    std::size_t index;
  };

  tLinearHashTable() = default;
  tLinearHashTable(const tLinearHashTable&) = default;
  tLinearHashTable& operator=(const tLinearHashTable&) = default;
  tLinearHashTable& operator=(tLinearHashTable&&) = default;
  virtual ~tLinearHashTable() = default;

  static u32 hashOf(const tName& name);

  tLocation locate(const tName& name) const;
  tIterator find(const tName& name) const;
  tIterator begin() const { return {*this, nextNonEmptyBucket(0), 0}; }
  tIterator end() const { return {*this, getBucketCount(), 0}; }

  u64 size() const;
  std::size_t getBucketCount() const { return baseBucketCount + splitPosition; }

  // The first bucket from this one on that holds an entry, or the bucket count.
  std::size_t nextNonEmptyBucket(std::size_t bucket) const;

  // The name's value, which is 0 if the name is new. May throw std::bad_alloc, which leaves the table consistent.
  i32& operator[](const tName& name);

  // Enters the names in ascending order, each with the value 0, so that the order of the list does not matter.
  void assignKeys(const tNames& names, tStatus2& status);
  void assignKeysFromChannels(const tSwitchChannelDataMap& channels, tStatus2& status);

  // Sets the values to 0, 1, 2, ... in table order.
  void renumberValues(tStatus2& status);

  // The buckets stay, so a table that has split may order the same names differently from a new one.
  void clear();

 private:
  using tBucket = std::vector<tEntry>;

  static constexpr std::size_t maxBucketLoad = 32;

  std::size_t bucketOf(u32 hash) const;
  i32& insert(const tName& name, std::size_t bucket);
  void splitBucket();

  // Both are allocated by the first insertion, so that construction cannot fail.
  std::vector<tBucket> buckets;
  std::vector<u64> splitCounts;

  std::size_t baseBucketCount = 32;
  u64 level = 0;
  std::size_t splitPosition = 0;
};

}  // namespace nRELVO100
