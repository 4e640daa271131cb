// The orders of the two hash containers decide channel ids and routes. Names of one unit make them easy to work out:
// both hash such a name to 5381 * 33 + unit = 177573 + unit.
#include <algorithm>

#include "relvo/connectionState/linear_hash_table.h"
#include "relvo/connectionState/tRelayNamesAndID.h"
#include "support/allocations.h"
#include "support/status.h"

namespace nRELVO100 {
namespace {

using testing::ElementsAre;

// Its hash is n more than 197,568, which is 0 modulo 64, 129 modulo 193 and 345 modulo 389. It has no other case.
tName nameOf(u32 n) { return std::u16string(1, static_cast<char16_t>(19995 + n)); }

template <typename tMap>
std::vector<u32> valuesOf(const tMap& map) {
  std::vector<u32> values;
  for (const auto& [name, value] : map) values.push_back(value);
  return values;
}

TEST(NameMap, IteratesByBucketWithTheNewestNameOfABucketFirst) {
  tNameMap<u32> map;
  EXPECT_EQ(map.begin(), map.end());
  EXPECT_EQ(map.getBucketCount(), 193u);

  // In the buckets 129, 130, 129, 0 and 129.
  for (const u32 n : {0, 1, 386, 64, 193}) map.insertIfAbsent(nameOf(n), n);
  EXPECT_THAT(valuesOf(map), ElementsAre(64, 193, 386, 0, 1));
  EXPECT_EQ(valuesOf(tNameMap<u32>(map)), valuesOf(map));

  map.erase(nameOf(386));
  EXPECT_THAT(valuesOf(map), ElementsAre(64, 193, 0, 1));
  EXPECT_EQ(map.size(), 4u);
}

TEST(NameMap, KeepsTheFirstValueOfANameInAnyCase) {
  tNameMap<u32> map;
  EXPECT_TRUE(map.insertIfAbsent(u"Straße", 1));
  EXPECT_FALSE(map.insertIfAbsent(u"STRASSE", 2));
  EXPECT_THAT(map.find(u"strasse"), testing::Pointee(1));
  EXPECT_EQ(map.find(u"strass"), nullptr);
}

TEST(NameMap, GrowsAtThe194thInsertionByMovingEachNodeToTheFront) {
  tNameMap<u32> map;
  // They meet in bucket 0 of 389, and come from the buckets 173, 176 and 179 of 193.
  for (const u32 n : {44 + 389, 44 + 778, 44}) map.insertIfAbsent(nameOf(n), n);
  for (u32 n = 45; map.size() < 193; ++n) map.insertIfAbsent(nameOf(n), n);
  EXPECT_EQ(map.getBucketCount(), 193u);

  map.insertIfAbsent(nameOf(44), 0);  // even one that adds nothing
  EXPECT_EQ(map.getBucketCount(), 389u);
  const std::vector<u32> values = valuesOf(map);
  EXPECT_THAT(std::vector(values.begin(), values.begin() + 5), ElementsAre(822, 433, 44, 45, 46));

  map.clear();
  EXPECT_EQ(map.getBucketCount(), 389u);
}

TEST(NameMap, ComesBackFromAStreamWithEachBucketReversed) {
  tStatus2 status;
  tRelayInformationMap written;
  for (const u32 n : {0, 1, 193}) written.insertIfAbsent(nameOf(n), tRelayInformation(n));
  nQVBROD100::tGrowableControlParameterBlock block;
  written.writeExternal(block, status);

  const auto read = nQVVANT100::createByName<tRelayInformationMap>("nRELVO100::tRelayInformationMap", status);
  ASSERT_OK(status);
  read->insertIfAbsent(u"old", {});
  read->readExternal(block, status);
  std::vector<u32> ids;
  for (const auto& [name, relay] : *read) ids.push_back(relay.relayID);
  EXPECT_THAT(ids, ElementsAre(0, 193, 1));
  EXPECT_OK(status);
}

tNames keysOf(const tLinearHashTable& table) {
  tNames keys;
  for (const auto& entry : table) keys.push_back(entry.name);
  return keys;
}

// Names for bucket 5 of 32 and of 64.
tNames crowdOf(u32 count) {
  tNames names;
  for (u32 i = 0; i < count; ++i) names.push_back(nameOf(5 + 64 * i));
  return names;
}

TEST(LinearHashTable, NumbersNamesByBucketThenAscendingWhateverTheirOrderInTheList) {
  EXPECT_EQ(tLinearHashTable::hashOf(u"Ab"), (5381u * 33 + 'a') * 33 + 'b');

  // Modulo 32 the hash is 5 plus the sum of the units: a is 6, b 7, ab and ba 8, z 31 and { 0.
  tStatus2 status;
  tLinearHashTable table;
  EXPECT_EQ(table.find(u"a"), table.end());
  table.assignKeys({u"z", u"BA", u"b", u"{", u"ab", u"A", u"a"}, status);
  table.renumberValues(status);
  EXPECT_THAT(keysOf(table), ElementsAre(u"{", u"a", u"b", u"ab", u"ba", u"z"));
  EXPECT_EQ(table.find(u"Ba")->value, 4);
  EXPECT_EQ(table.size(), 6u);

  table.assignKeys({u"É", u"é"}, status);
  EXPECT_EQ(table.size(), 8u);
  EXPECT_OK(status);
}

TEST(LinearHashTable, SplitsTheBucketWhoseTurnItIs) {
  tLinearHashTable table;
  for (const u32 n : {96, 0, 32, 64, 31}) table[nameOf(n)];
  for (const tName& name : crowdOf(32)) table[name];
  EXPECT_EQ(table.getBucketCount(), 32u);

  table[crowdOf(33).back()];
  EXPECT_EQ(table.getBucketCount(), 33u);
  tNames expected{nameOf(0), nameOf(64)};
  for (const tName& name : crowdOf(33)) expected.push_back(name);
  expected.insert(expected.end(), {nameOf(31), nameOf(96), nameOf(32)});
  EXPECT_EQ(keysOf(table), expected);

  // The 32nd split ends the level, and the next starts over at bucket 0, modulo 128: 197,568 + 0 is 64 modulo 128.
  for (const tName& name : crowdOf(65)) table[name];
  EXPECT_EQ(table.getBucketCount(), 65u);
  EXPECT_EQ(table.locate(nameOf(64)).bucket, 0u);
  EXPECT_EQ(table.locate(nameOf(0)).bucket, 64u);
  EXPECT_EQ(table.locate(nameOf(63)).bucket, 63u);

  table.clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.getBucketCount(), 65u);
}

TEST(LinearHashTable, StaysConsistentWhenMemoryRunsOut) {
  tNames names = crowdOf(40);
  names.insert(names.end(), {nameOf(0), nameOf(32), nameOf(33)});
  for (tAllocationSweep sweep; sweep.next();) {
    tStatus2 status;
    tLinearHashTable table;
    sweep.run([&] { table.assignKeys(names, status); });
    if (!sweep.hasFailed()) break;
    if (table.size() < names.size()) {
      EXPECT_THAT(status, HasCode(kStatusOutOfMemory));
    }
    for (const tName& name : keysOf(table)) EXPECT_TRUE(table.locate(name).found);
  }
}

}  // namespace
}  // namespace nRELVO100
