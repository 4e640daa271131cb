#pragma once

#include <algorithm>
#include <forward_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/names.h"

namespace nRELVO100 {

// A chained hash map from names, in any case, to values.
//
// Its iteration order is part of the library's behaviour: streams are written in it, and the route search breaks ties
// by it, so changing the bucket counts or the order in a chain changes which relays close. A copy iterates like its
// source. Values stay where they are until they are erased. Inserting and copying may throw std::bad_alloc.
template <typename tValue>
class tNameMap {
 public:
  using tEntry = std::pair<const tName, tValue>;

 private:
  using tChain = std::forward_list<tEntry>;

  // Buckets in ascending order, each chain from its head.
  template <typename tWalkedChain>
  class tIterator {
    using tPosition = decltype(std::declval<tWalkedChain&>().begin());

   public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = tEntry;
    using pointer = typename tPosition::pointer;
    using reference = typename tPosition::reference;

    tIterator() = default;
    tIterator(tWalkedChain* first, tWalkedChain* last) : chain(first), last(last) { enterChain(); }

    reference operator*() const { return *position; }
    pointer operator->() const { return &*position; }
    bool operator==(const tIterator& other) const { return position == other.position; }

    tIterator& operator++() {
      if (++position == chain->end()) {
        ++chain;
        enterChain();
      }
      return *this;
    }
    tIterator operator++(int) { return std::exchange(*this, std::next(*this)); }

   private:
    void enterChain() {
      while (chain != last && chain->empty()) ++chain;
      position = chain != last ? chain->begin() : tPosition{};
    }

    tWalkedChain* chain = nullptr;
    tWalkedChain* last = nullptr;
    tPosition position{};
  };

 public:
  using iterator = tIterator<tChain>;
  using const_iterator = tIterator<const tChain>;

  tNameMap() = default;
  tNameMap(const tNameMap&) = default;
  tNameMap(tNameMap&& other) noexcept : chains(std::move(other.chains)), count(std::exchange(other.count, 0)) {}
  // The copy is made in here, not for a parameter: the implicit assignment of a derived class takes this one's noexcept
  // for its own, and a copy for the parameter that ran out of memory there would end the process.
  tNameMap& operator=(const tNameMap& other) { return *this = tNameMap(other); }
  tNameMap& operator=(tNameMap&& other) noexcept {
    chains = std::move(other.chains);
    count = std::exchange(other.count, 0);
    return *this;
  }

  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  std::size_t getBucketCount() const { return std::max<std::size_t>(chains.size(), kBucketCounts[0]); }

  iterator begin() { return {chains.data(), chains.data() + chains.size()}; }
  iterator end() { return {}; }
  const_iterator begin() const { return {chains.data(), chains.data() + chains.size()}; }
  const_iterator end() const { return {}; }

  // Null when the name is absent. The entry holds the name as it was inserted.
  const tEntry* findEntry(const tName& name) const {
    if (empty()) return nullptr;
    for (const tEntry& entry : chains[name.hash() % chains.size()]) {
      if (entry.first == name) return &entry;
    }
    return nullptr;
  }
  tEntry* findEntry(const tName& name) { return const_cast<tEntry*>(std::as_const(*this).findEntry(name)); }

  const tValue* find(const tName& name) const {
    const tEntry* const entry = findEntry(name);
    return entry ? &entry->second : nullptr;
  }
  tValue* find(const tName& name) { return const_cast<tValue*>(std::as_const(*this).find(name)); }

  // False, with the old value kept, when the name is present. The buckets grow even then.
  bool insertIfAbsent(const tName& name, tValue value) {
    growFor(count + 1);
    if (find(name)) return false;
    chains[name.hash() % chains.size()].emplace_front(name, std::move(value));
    ++count;
    return true;
  }

  void erase(const tName& name) {
    if (empty()) return;
    count -= chains[name.hash() % chains.size()].remove_if([&](const tEntry& entry) { return entry.first == name; });
  }

  // The bucket count stays.
  void clear() {
    for (tChain& chain : chains) chain.clear();
    count = 0;
  }

 private:
  static constexpr u32 kBucketCounts[] = {193,       389,       769,        1543,       3079,      6151,      12289,
                                          24593,     49157,     98317,      196613,     393241,    786433,    1572869,
                                          3145739,   6291469,   12582917,   25165843,   50331653,  100663319, 201326611,
                                          402653189, 805306457, 1610612741, 3221225473, 4294967291};

  void growFor(std::size_t wanted) {
    if (wanted <= chains.size()) return;
    const u32 bucketCount = *std::lower_bound(std::begin(kBucketCounts), std::end(kBucketCounts) - 1, wanted);
    if (bucketCount <= chains.size()) return;

    std::vector<tChain> grown(bucketCount);
    for (tChain& chain : chains) {
      while (!chain.empty()) {
        tChain& target = grown[chain.front().first.hash() % bucketCount];
        target.splice_after(target.before_begin(), chain, chain.before_begin());
      }
    }
    chains.swap(grown);
  }

  std::vector<tChain> chains;  // allocated by the first insertion, so that construction cannot fail
  std::size_t count = 0;
};

}  // namespace nRELVO100
