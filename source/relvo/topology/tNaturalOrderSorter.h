#pragma once

#include <map>

#include "common/naturalOrder.h"

namespace nRELVO100 {

// Takes names with their places in some list, and yields the places in the natural order of the names. Equal names
// keep the order in which they were added.
class tNaturalOrderSorter {
  using tEntries = std::multimap<tName, u32, decltype(&naturalLess)>;

 public:
  class tIterator {
   public:
    explicit tIterator(tEntries::const_iterator position) : position(position) {}

    u32 operator*() const { return position->second; }
    tIterator& operator++() {
      ++position;
      return *this;
    }
    bool operator==(const tIterator&) const = default;

   private:
    tEntries::const_iterator position;
  };

  // May throw std::bad_alloc.
  void add(const tName& name, u32 index) { entries.emplace(name, index); }

  tIterator begin() const { return tIterator(entries.begin()); }
  tIterator end() const { return tIterator(entries.end()); }

 private:
  tEntries entries{naturalLess};
};

}  // namespace nRELVO100
