// The store in memory.
#pragma once

#include <map>

#include "platform/store/file/schema.h"

namespace nStore {

using nQVTRAK100::tStatus2;

// A place in a record: the record itself, one of its capabilities, or an element of that capability's list.
struct tPath {
  u32 capability = 0;  // from 1, in getCapabilityKinds
  u32 element = 0;     // from 1

  const tCapabilityKind& getKind() const { return getCapabilityKinds()[capability - 1]; }
  auto operator<=>(const tPath&) const = default;
};

using tValues = std::map<u32, tValuePtr>;

// A class or an object. It has the parts and values of its class, or base class, unless it gives its own.
struct tRecord {
  bool isClass = false;
  tYZGUID guid;
  tName name;
  tYZGUID inheritsFrom;  // null for a class at the top
  tYZGUID parent;        // the object that kAttributeParentName named; null if there was none
  std::map<tPath, tValues> nodes;

  // Without inheritance; null when the record does not give it.
  tValuePtr findOwn(u32 id, tPath path = {}) const;
};

struct tPlace {
  const tRecord* record = nullptr;
  tPath path;
};

// A part's GUID follows from its owner's and its path, so the file need not hold it.
tYZGUID getPartGUID(const tYZGUID& owner, tPath path);

// A copy is cheap, since records never change and are shared. Pointers to them last until this content is changed.
class tContent {
 public:
  using tRecords = std::vector<std::shared_ptr<const tRecord>>;

  // In store order; a class comes after its base.
  const tRecords& getRecords() const { return records; }

  // Null when there is none.
  const tRecord* find(const tYZGUID& guid) const;
  const tRecord* findClass(const tName& name) const;
  const tRecord* findObject(const tName& name) const;
  const tRecord* findSubclass(const tYZGUID& base, const tName& modelName) const;
  tPlace findPlace(const tYZGUID& guid) const;

  // The same, with kStatusNoSuchStoreObject.
  const tRecord* requireClass(const tYZGUID& guid, tStatus2& status) const;
  const tRecord* requireObject(const tYZGUID& guid, tStatus2& status) const;

  // A class derives from itself.
  bool derivesFrom(const tRecord& record, const tYZGUID& classGUID) const;
  std::vector<tYZGUID> getSubclasses(const tYZGUID& base) const;
  std::vector<tYZGUID> getInstances(const tYZGUID& classGUID) const;
  std::vector<tYZGUID> getChildren(const tYZGUID& parent) const;

  // The record itself or the nearest object that holds it, of the class; null when there is none.
  const tRecord* findHolder(const tRecord& record, const tYZGUID& classGUID) const;

  bool hasPart(const tRecord& record, tPath path) const;
  u32 countElements(const tRecord& record, u32 capability) const;

  // Given, inherited, derived or the fallback; null when it is none of these.
  tValuePtr findValue(const tRecord& record, u32 id, tPath path = {}) const;

  // Empty, with kStatusNoSuchProperty, when there is no such value of that type. A null record gives just empty.
  template <typename T>
  T read(const tRecord* record, u32 id, tStatus2& status, tPath path = {}) const {
    if (!record) return {};
    const tValuePtr value = findValue(*record, id, path);
    if (const T* const typed = std::get_if<T>(value.get())) return *typed;
    status.setCode(kStatusNoSuchProperty);
    return {};
  }

  bool isFlagSet(const tRecord& record, u32 id) const;
  bool isIVISimulated(const tRecord& record) const;
  bool isPresent(const tRecord& record) const;
  bool hasTwoObjectsOfOneName() const;

  // Takes the place of the record with its GUID, or else goes to the end.
  void put(tRecord record);
  void erase(const tYZGUID& guid);
  void setValue(const tRecord& record, tPath path, u32 id, tValuePtr value);

  // Does to this content what made `after` of a copy of `before`, value by value, so that what others have done to it
  // meanwhile stays. With a list, only to the records in that.
  void applyChanges(const tContent& before, const tContent& after, const std::vector<tYZGUID>* only = nullptr);

 private:
  tName getModelName(const tRecord& record) const;
  tValuePtr findDerivedValue(const tRecord& record, u32 id) const;

  tRecords records;
};

using tContentPtr = std::shared_ptr<const tContent>;

// Whether the two hold the same records in the same order, value for value and names with their case: whether they
// would be stored as the same text.
bool isStoredAlike(const tContent& a, const tContent& b) noexcept;

}  // namespace nStore
