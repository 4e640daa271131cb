/*
 * Implements a hash table that grows one bucket at a time, by linear hashing, instead of rehashing
 * everything at once. A lookup hashes the name and picks a bucket by how often that bucket has
 * split; an insertion that overfills a bucket triggers a split. Bulk loading sets each loaded
 * value to 0, so renumberValues has to follow the last insertion if distinct numbers are wanted.
 */
#include "relvo/connectionState/linear_hash_table.h"

#include <algorithm>

#include "common/ascii.h"
#include "common/status.h"
#include "relvo/connectionState/tSwitchChannelData.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(source\relvo/connectionState/linear_hash_table)"};
constexpr tFailure kNoRoomForNames{kStatusOutOfMemory, kUnit, 874};
constexpr tFailure kNoRoomForChannels{kStatusOutOfMemory, kUnit, 915};

void enterInAscendingOrder(tLinearHashTable& table, tNames names, const tFailure& noRoom, tStatus2& status) {
  // Splits depend on insertion order, so sorting keeps the order of the caller's names from
  // affecting the layout. A duplicate finds the existing entry, and after a failed allocation the
  // names already entered stay.
  std::stable_sort(names.begin(), names.end());
  try {
    for (const tName& name : names) table[name] = 0;
  } catch (const std::bad_alloc&) {
    noRoom.record(status);
  }
}

}  // namespace

u32 tLinearHashTable::hashOf(const tName& name) {
  u32 hash = 5381;
  // Names that differ only in ASCII case share a hash: "A" and "a" both give 5381 * 33 + 97 =
  // 177670. Longer names wrap modulo 2^32.
  for (const char16_t unit : name) hash = hash * 33 + toAsciiLower(unit);
  return hash;
}

std::size_t tLinearHashTable::bucketOf(u32 hash) const {
  const std::size_t bucket = hash % baseBucketCount;
  // With baseBucketCount 4 and level 0, hash 13 falls in bucket 1; once that has split, 13 % 8
  // sends it to bucket 5, while hash 9 stays in 1.
  const bool hasSplit = bucket < splitCounts.size() && splitCounts[bucket] > level;
  return hasSplit ? hash % (2 * baseBucketCount) : bucket;
}

tLinearHashTable::tLocation tLinearHashTable::locate(const tName& name) const {
  const u32 hash = hashOf(name);
  const std::size_t bucket = bucketOf(hash);
  if (!buckets.empty()) {
    const tBucket& entries = buckets[bucket];
    for (std::size_t index = 0; index < entries.size(); ++index) {
      if (entries[index].hash == hash && entries[index].name == name) return {true, bucket, index};
    }
  }
  return {false, bucket, 0};
}

tLinearHashTable::tIterator tLinearHashTable::find(const tName& name) const {
  const tLocation location = locate(name);
  return location.found ? tIterator(*this, location.bucket, location.index) : end();
}

u64 tLinearHashTable::size() const {
  u64 count = 0;
  for (const tBucket& bucket : buckets) count += bucket.size();
  return count;
}

std::size_t tLinearHashTable::nextNonEmptyBucket(std::size_t bucket) const {
  for (; bucket < buckets.size(); ++bucket) {
    if (!buckets[bucket].empty()) return bucket;
  }
  return getBucketCount();
}

i32& tLinearHashTable::operator[](const tName& name) {
  const tLocation location = locate(name);
  return location.found ? buckets[location.bucket][location.index].value : insert(name, location.bucket);
}

i32& tLinearHashTable::insert(const tName& name, std::size_t bucket) {
  if (buckets.empty()) {
    splitCounts.resize(baseBucketCount);
    buckets.resize(baseBucketCount);
  }
  buckets[bucket].push_back({hashOf(name), name, 0});
  if (buckets[bucket].size() > maxBucketLoad) splitBucket();
  // The split may have moved the new entry, so it is looked up afresh. A later insertion can
  // invalidate the reference.
  return (*this)[name];
}

// Splits the bucket whose turn it is, which need not be the one that overflowed.
void tLinearHashTable::splitBucket() {
  // Whatever can fail comes before any change.
  tBucket staying;
  tBucket leaving;
  staying.reserve(buckets[splitPosition].size());
  leaving.reserve(buckets[splitPosition].size());
  splitCounts.reserve(splitCounts.size() + 1);
  buckets.emplace_back();

  // The count must rise before the loop, because bucketOf reads it to tell staying entries from
  // leaving ones. The new bucket, at baseBucketCount + splitPosition, starts with the same count.
  splitCounts.push_back(++splitCounts[splitPosition]);
  for (tEntry& entry : buckets[splitPosition]) {
    (bucketOf(entry.hash) == splitPosition ? staying : leaving).push_back(std::move(entry));
  }
  buckets[splitPosition] = std::move(staying);
  buckets.back() = std::move(leaving);

  if (++splitPosition == baseBucketCount) {
    ++level;
    splitPosition = 0;
    baseBucketCount *= 2;
  }
}

void tLinearHashTable::assignKeys(const tNames& names, tStatus2& status) {
  guarded(status, [&] { enterInAscendingOrder(*this, names, kNoRoomForNames, status); });
}

void tLinearHashTable::assignKeysFromChannels(const tSwitchChannelDataMap& channels, tStatus2& status) {
  guarded(status, [&] {
    tNames names;
    names.reserve(channels.size());
    for (const auto& channel : channels) names.push_back(channel.first);
    enterInAscendingOrder(*this, std::move(names), kNoRoomForChannels, status);
  });
}

void tLinearHashTable::renumberValues(tStatus2& status) {
  if (status.isFatal()) return;
  i32 next = 0;
  for (tBucket& bucket : buckets) {
    for (tEntry& entry : bucket) entry.value = next++;
  }
}

void tLinearHashTable::clear() {
  // The buckets, split counts and level stay, so a refill starts from the grown layout.
  for (tBucket& bucket : buckets) bucket.clear();
}

}  // namespace nRELVO100
