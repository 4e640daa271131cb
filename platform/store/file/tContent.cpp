#include "platform/store/file/tContent.h"

#include <algorithm>
#include <bit>
#include <set>

namespace nStore {
namespace {

template <typename tTest>
const tRecord* findRecord(const tContent::tRecords& records, tTest test) {
  const auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) { return test(*record); });
  return found == records.end() ? nullptr : found->get();
}

template <typename tTest>
std::vector<tYZGUID> listRecords(const tContent::tRecords& records, tTest test) {
  std::vector<tYZGUID> guids;
  for (const auto& record : records) {
    if (test(*record)) guids.push_back(record->guid);
  }
  return guids;
}

const tRecord* require(const tRecord* record, bool isClass, tStatus2& status) {
  if (record && record->isClass == isClass) return record;
  status.setCode(kStatusNoSuchStoreObject);
  return nullptr;
}

// An unchanged value is the very same one.
tRecord withChanges(tRecord record, const tRecord& before, const tRecord& after) {
  if (before.parent != after.parent) record.parent = after.parent;
  for (const auto& [path, values] : before.nodes) {
    for (const auto& entry : values) {
      if (!after.findOwn(entry.first, path)) record.nodes[path].erase(entry.first);
    }
  }
  for (const auto& [path, values] : after.nodes) {
    for (const auto& [id, value] : values) {
      if (value != before.findOwn(id, path)) record.nodes[path][id] = value;
    }
  }
  return record;
}

// Text by its code units, since a name's case is stored; a number by its bits, as it is printed.
struct tExactly {
  bool operator()(const tName& a, const tName& b) const noexcept { return a.str() == b.str(); }
  bool operator()(f64 a, f64 b) const noexcept { return std::bit_cast<u64>(a) == std::bit_cast<u64>(b); }
  template <typename T>
  bool operator()(const std::vector<T>& a, const std::vector<T>& b) const noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [this](const T& x, const T& y) { return (*this)(x, y); });
  }
  template <typename T>
  bool operator()(const T& a, const T& b) const noexcept {
    return a == b;
  }
};

bool isSameValue(const tValuePtr& a, const tValuePtr& b) noexcept {
  if (a == b) return true;
  if (!a || !b || a->index() != b->index()) return false;
  return std::visit([&](const auto& typed) { return tExactly()(typed, std::get<std::decay_t<decltype(typed)>>(*b)); },
                    *a);
}

bool isSameRecord(const tRecord& a, const tRecord& b) noexcept {
  const auto isSameNode = [](const auto& x, const auto& y) {
    return x.first == y.first && std::equal(x.second.begin(), x.second.end(), y.second.begin(), y.second.end(),
                                            [](const auto& v, const auto& w) {
                                              return v.first == w.first && isSameValue(v.second, w.second);
                                            });
  };
  return a.isClass == b.isClass && a.guid == b.guid && a.name.str() == b.name.str() &&
         a.inheritsFrom == b.inheritsFrom && a.parent == b.parent &&
         std::equal(a.nodes.begin(), a.nodes.end(), b.nodes.begin(), b.nodes.end(), isSameNode);
}

}  // namespace

bool isStoredAlike(const tContent& a, const tContent& b) noexcept {
  return std::equal(a.getRecords().begin(), a.getRecords().end(), b.getRecords().begin(), b.getRecords().end(),
                    [](const auto& x, const auto& y) { return x == y || isSameRecord(*x, *y); });
}

tValuePtr tRecord::findOwn(u32 id, tPath path) const {
  const auto node = nodes.find(path);
  if (node == nodes.end()) return nullptr;
  const auto value = node->second.find(id);
  return value == node->second.end() ? nullptr : value->second;
}

// The odd factor spreads each path over all eight bytes, away from GUIDs that somebody has numbered by hand.
tYZGUID getPartGUID(const tYZGUID& owner, tPath path) {
  u64 mask = (u64{path.element} << 8 | path.capability) * 0x9E3779B97F4A7C15;
  tYZGUID guid = owner;
  for (u8& byte : guid.data4) {
    byte ^= static_cast<u8>(mask);
    mask >>= 8;
  }
  return guid;
}

const tRecord* tContent::find(const tYZGUID& guid) const {
  return findRecord(records, [&](const tRecord& record) { return record.guid == guid; });
}

const tRecord* tContent::findClass(const tName& name) const {
  return findRecord(records, [&](const tRecord& record) { return record.isClass && record.name == name; });
}

const tRecord* tContent::findObject(const tName& name) const {
  return findRecord(records, [&](const tRecord& record) { return !record.isClass && record.name == name; });
}

const tRecord* tContent::findSubclass(const tYZGUID& base, const tName& modelName) const {
  return findRecord(records, [&](const tRecord& record) {
    return record.isClass && record.guid != base && derivesFrom(record, base) && getModelName(record) == modelName;
  });
}

tPlace tContent::findPlace(const tYZGUID& guid) const {
  if (const tRecord* const record = find(guid)) return {record, {}};
  for (const auto& owner : records) {
    if (owner->guid.data1 != guid.data1) continue;
    for (u32 capability = 1; capability <= getCapabilityKinds().size(); ++capability) {
      for (tPath path{capability, 0}; hasPart(*owner, path); ++path.element) {
        if (getPartGUID(owner->guid, path) == guid) return {owner.get(), path};
      }
    }
  }
  return {};
}

const tRecord* tContent::requireClass(const tYZGUID& guid, tStatus2& status) const {
  return require(find(guid), true, status);
}

const tRecord* tContent::requireObject(const tYZGUID& guid, tStatus2& status) const {
  return require(find(guid), false, status);
}

bool tContent::derivesFrom(const tRecord& record, const tYZGUID& classGUID) const {
  for (const tRecord* link = &record; link; link = find(link->inheritsFrom)) {
    if (link->isClass && link->guid == classGUID) return true;
  }
  return false;
}

std::vector<tYZGUID> tContent::getSubclasses(const tYZGUID& base) const {
  return listRecords(records, [&](const tRecord& record) {
    return record.isClass && record.guid != base && derivesFrom(record, base);
  });
}

std::vector<tYZGUID> tContent::getInstances(const tYZGUID& classGUID) const {
  return listRecords(records, [&](const tRecord& record) { return !record.isClass && derivesFrom(record, classGUID); });
}

std::vector<tYZGUID> tContent::getChildren(const tYZGUID& parent) const {
  return listRecords(records, [&](const tRecord& record) { return record.parent == parent; });
}

const tRecord* tContent::findHolder(const tRecord& record, const tYZGUID& classGUID) const {
  const tRecord* holder = &record;
  while (holder && !derivesFrom(*holder, classGUID)) holder = find(holder->parent);
  return holder;
}

bool tContent::hasPart(const tRecord& record, tPath path) const {
  for (const tRecord* link = &record; link; link = find(link->inheritsFrom)) {
    if (link->nodes.contains(path)) return true;
  }
  return path == tPath{};
}

u32 tContent::countElements(const tRecord& record, u32 capability) const {
  u32 count = 0;
  while (hasPart(record, {capability, count + 1})) ++count;
  return count;
}

tName tContent::getModelName(const tRecord& record) const {
  const tRecord* const model = record.isClass ? &record : find(record.inheritsFrom);
  if (!model) return {};  // taken out of the file under a sandbox that uses it
  const tValuePtr given = model->findOwn(kAttributeModelName);
  return given ? std::get<tName>(*given) : model->name;
}

tValuePtr tContent::findDerivedValue(const tRecord& record, u32 id) const {
  switch (id) {
    case kAttributeObjectName:
    case kPropertyDeviceIdentifier: return makeValue(record.isClass ? tName() : record.name);
    case kAttributeModelName:
    case kAttributeObjectModelName: return makeValue(getModelName(record));
    case kPropertyIsPresent: return makeValue(i32{isPresent(record)});
    default: return nullptr;
  }
}

tValuePtr tContent::findValue(const tRecord& record, u32 id, tPath path) const {
  const bool isWhole = path == tPath{};
  if (tValuePtr derived = isWhole ? findDerivedValue(record, id) : nullptr) return derived;
  for (const tRecord* link = &record; link; link = find(link->inheritsFrom)) {
    if (tValuePtr value = link->findOwn(id, path)) return value;
  }
  return isWhole && id == kPropertyDisplayName ? makeValue(getModelName(record)) : getFallback(id);
}

bool tContent::isFlagSet(const tRecord& record, u32 id) const { return std::get<u32>(*findValue(record, id)) != 0; }

bool tContent::isIVISimulated(const tRecord& record) const {
  for (const tRecord* holder = &record; holder; holder = find(holder->parent)) {
    if (isFlagSet(*holder, kAttributeIsIVISimulated)) return true;
  }
  return false;
}

// A carrier's finalizer marks all its cards missing, while the simulated ones live on in every other process.
bool tContent::isPresent(const tRecord& record) const {
  if (!isFlagSet(record, kAttributeIsMissing) || isIVISimulated(record)) return true;
  const tRecord* const carrier = findHolder(record, nQVHOLM100::kBrannetCarrierClass);
  return carrier && isFlagSet(*carrier, kAttributeIsSimulated) && isFlagSet(record, kAttributeIsSimulated);
}

bool tContent::hasTwoObjectsOfOneName() const {
  std::set<tName> names;
  return findRecord(records,
                    [&](const tRecord& record) { return !record.isClass && !names.insert(record.name).second; });
}

void tContent::put(tRecord record) {
  auto shared = std::make_shared<const tRecord>(std::move(record));
  for (auto& old : records) {
    if (old->guid == shared->guid) return old.swap(shared);
  }
  records.push_back(std::move(shared));
}

void tContent::erase(const tYZGUID& guid) {
  std::erase_if(records, [guid](const auto& record) { return record->guid == guid; });
}

void tContent::setValue(const tRecord& record, tPath path, u32 id, tValuePtr value) {
  tRecord changed = record;
  changed.nodes[path][id] = std::move(value);
  put(std::move(changed));
}

void tContent::applyChanges(const tContent& before, const tContent& after, const std::vector<tYZGUID>* only) {
  const auto isWanted = [&](const tRecord& record) {
    return !only || std::find(only->begin(), only->end(), record.guid) != only->end();
  };
  for (const auto& old : before.records) {
    if (isWanted(*old) && !after.find(old->guid)) erase(old->guid);
  }
  for (const auto& changed : after.records) {
    const tRecord* const old = before.find(changed->guid);
    if (old == changed.get() || !isWanted(*changed)) continue;
    if (!old) {
      put(*changed);
    } else if (const tRecord* const mine = find(changed->guid)) {
      put(withChanges(*mine, *old, *changed));
    }
  }
}

}  // namespace nStore
