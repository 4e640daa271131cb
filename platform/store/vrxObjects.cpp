#include "platform/store/vrxObjects.h"

#include <algorithm>
#include <atomic>

#include "platform/os/taskMemory.h"
#include "platform/status/guarded.h"
#include "platform/store/file/storeFile.h"

namespace nStore {
namespace {

// Runs a call on the newest content. The body records its failure, be that an HRESULT or a status code.
template <typename tBody>
tVRXResult call(tBody body) {
  tStatus2 status;
  const tContentPtr content = getContent(status);
  guarded(status, [&] { body(*content, status); });
  return status.getCode();
}

// There is one, and it is never destroyed. Everything that it hands out holds a reference to it, so its count tells
// whether anything has been left unreleased.
class tConfiguration final : public IvrxConfiguration {
 public:
  u32 addRef() const override { return ++references; }
  u32 release() const override { return --references; }

  tVRXResult getName(char16_t** name) const override {
    return call([&](const tContent&, tStatus2&) { *name = nOS::copyToTaskMemory(u"localhost").release(); });
  }
  tVRXResult findClass(const tYZGUID* guid, IvrxObject** object) const override;
  tVRXResult findInstance(const tYZGUID* guid, IvrxObject** object) const override;
  tVRXResult enumerateInstances(const tYZGUID* classGUID, IvrxEnumerator** enumerator) const override;

 private:
  mutable std::atomic<u32> references = 0;
};

constinit tConfiguration theConfiguration;

template <typename tInterface>
class tCounted : public tInterface {
 public:
  u32 addRef() const override { return ++references; }
  u32 release() const override {
    const u32 left = --references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~tCounted() = default;

 private:
  mutable std::atomic<u32> references = 1;
  const IvrxConfigurationEZPtr configuration{&theConfiguration};
};

class tEnumerator final : public tCounted<IvrxEnumerator> {
 public:
  explicit tEnumerator(std::vector<tYZGUID> guids) : all(std::move(guids)) {}

  tVRXResult next(u32 count, tYZGUID* guids, u32* fetched) override {
    *fetched = static_cast<u32>(std::min<std::size_t>(count, all.size() - position));
    std::copy_n(all.data() + position, *fetched, guids);
    position += *fetched;
    return *fetched == count ? kVRXOk : kVRXNoMore;
  }

 private:
  const std::vector<tYZGUID> all;
  std::size_t position = 0;
};

// The two passes of an array read, for elements that the caller will own. It gets all of them or none.
template <typename tMake, typename tElement>
void handOut(std::size_t size, tMake make, u32 capacity, tElement* buffer, u32* count) {
  std::vector<decltype(make(0))> made;
  for (u32 i = 0; i < capacity && i < size; ++i) made.push_back(make(i));
  for (auto& element : made) *buffer++ = element.release();
  *count = static_cast<u32>(capacity == 0 ? size : made.size());
}

// Holds no content, only the way to its place. Once that has left the store, it answers kVRXNoSuchObject.
class tStoreObject final : public tCounted<IvrxObject> {
 public:
  explicit tStoreObject(const tYZGUID& owner, tPath path = {}) : owner(owner), path(path) {}

  tVRXResult getGUID(tYZGUID* guid) const override {
    *guid = getPartGUID(owner, path);
    return kVRXOk;
  }

  tVRXResult getClassObject(IvrxObject** classObject) const override {
    return callOnRecord([&](const tContent&, const tRecord& record, tStatus2&) {
      const tYZGUID& ofRecord = record.isClass ? record.guid : record.inheritsFrom;
      *classObject = new tStoreObject(isPart() ? getPartClass() : ofRecord);
    });
  }

  tVRXResult findBaseClass(u32 count, const tYZGUID* classes, i32* index) const override {
    return callOnRecord([&](const tContent& content, const tRecord& record, tStatus2&) {
      const tYZGUID* const found = std::find_if(classes, classes + count, [&](const tYZGUID& base) {
        return isPart() ? base == getPartClass() : content.derivesFrom(record, base);
      });
      *index = found == classes + count ? -1 : static_cast<i32>(found - classes);
    });
  }

  tVRXResult setI32(u32 id, i32 value) override {
    return set(id, [&] { return value; });
  }
  tVRXResult setU32(u32 id, u32 value) override {
    return set(id, [&] { return value; });
  }
  tVRXResult setF64(u32 id, f64 value) override {
    return set(id, [&] { return value; });
  }
  tVRXResult setString(u32 id, const char16_t* text) override {
    return set(id, [&] { return tName(text); });
  }
  tVRXResult setF64Array(u32 id, u32 count, const f64* values) override {
    return set(id, [&] { return std::vector<f64>(values, values + count); });
  }
  tVRXResult setStringArray(u32 id, u32 count, const char16_t* const* texts) override {
    return set(id, [&] { return tNames(texts, texts + count); });
  }

  tVRXResult getI32(u32 id, i32* value) const override { return getNumber(id, value); }
  tVRXResult getU32(u32 id, u32* value) const override { return getNumber(id, value); }
  tVRXResult getF64(u32 id, f64* value) const override { return getNumber(id, value); }
  tVRXResult getString(u32 id, char16_t** text) const override {
    return get<tName>(id, [&](const tName& stored) { *text = nOS::copyToTaskMemory(stored).release(); });
  }

  tVRXResult getI32Array(u32 id, u32 capacity, i32* buffer, u32* count) const override {
    return getNumbers(id, capacity, buffer, count);
  }
  tVRXResult getF64Array(u32 id, u32 capacity, f64* buffer, u32* count) const override {
    return getNumbers(id, capacity, buffer, count);
  }
  tVRXResult getStringArray(u32 id, u32 capacity, char16_t** buffer, u32* count) const override {
    return get<tNames>(id, [&](const tNames& texts) {
      const auto copyText = [&](u32 i) { return nOS::copyToTaskMemory(texts[i]); };
      handOut(texts.size(), copyText, capacity, buffer, count);
    });
  }
  tVRXResult getObjectArray(u32 id, u32 capacity, IvrxObject** buffer, u32* count) const override {
    if (!isPart() || path.element != 0 || id == 0 || id != path.getKind().elementsID) return kVRXNoSuchProperty;
    return callOnRecord([&](const tContent& content, const tRecord& record, tStatus2&) {
      const auto makeElement = [&](u32 i) {
        return std::make_unique<tStoreObject>(owner, tPath{path.capability, i + 1});
      };
      handOut(content.countElements(record, path.capability), makeElement, capacity, buffer, count);
    });
  }

  tVRXResult getStorage(IvrxStorage** storage) const override {
    theConfiguration.addRef();
    *storage = &theConfiguration;
    return kVRXOk;
  }

 private:
  bool isPart() const { return path != tPath{}; }

  // The elements of a capability's list are of one class, which is no record either.
  tYZGUID getPartClass() const { return getPartGUID(path.getKind().classGUID, {0, path.element != 0}); }

  template <typename tBody>
  tVRXResult callOnRecord(tBody body) const {
    return call([&](const tContent& content, tStatus2& status) {
      const tRecord* const record = content.find(owner);
      if (!record || !content.hasPart(*record, path)) return status.setCode(kVRXNoSuchObject);
      body(content, *record, status);
    });
  }

  template <typename T, typename tUse>
  tVRXResult get(u32 id, tUse use) const {
    return callOnRecord([&](const tContent& content, const tRecord& record, tStatus2& status) {
      const tValuePtr value = content.findValue(record, id, path);
      const T* const typed = std::get_if<T>(value.get());
      typed ? use(*typed) : status.setCode(kVRXNoSuchProperty);
    });
  }

  template <typename T>
  tVRXResult getNumber(u32 id, T* value) const {
    return get<T>(id, [&](T stored) { *value = stored; });
  }

  template <typename T>
  tVRXResult getNumbers(u32 id, u32 capacity, T* buffer, u32* count) const {
    return get<std::vector<T>>(id, [&](const std::vector<T>& numbers) {
      const std::size_t written = std::min<std::size_t>(capacity, numbers.size());
      std::copy_n(numbers.begin(), written, buffer);
      *count = static_cast<u32>(capacity == 0 ? numbers.size() : written);
    });
  }

  // The value goes into the owner's own record, so a device's setting leaves the others of its model alone.
  template <typename tMakeValue>
  tVRXResult set(u32 id, tMakeValue make) const {
    return callOnRecord([&](const tContent& content, const tRecord& record, tStatus2& status) {
      const tValuePtr value = makeValue(make());
      if (!canStore(id, *value)) return status.setCode(kVRXInvalidArgument);
      tContent changed = content;
      changed.setValue(record, path, id, value);
      saveChanges(content, changed, status);
    });
  }

  const tYZGUID owner;
  const tPath path;
};

tVRXResult tConfiguration::findClass(const tYZGUID* guid, IvrxObject** object) const {
  return call([&](const tContent& content, tStatus2& status) {
    const tRecord* const record = content.find(*guid);
    if (!record || !record->isClass) return status.setCode(kVRXNoSuchObject);
    *object = new tStoreObject(*guid);
  });
}

tVRXResult tConfiguration::findInstance(const tYZGUID* guid, IvrxObject** object) const {
  return call([&](const tContent& content, tStatus2& status) {
    const tPlace place = content.findPlace(*guid);
    if (!place.record || (place.record->isClass && place.path == tPath{})) return status.setCode(kVRXNotAnInstance);
    *object = new tStoreObject(place.record->guid, place.path);
  });
}

tVRXResult tConfiguration::enumerateInstances(const tYZGUID* classGUID, IvrxEnumerator** enumerator) const {
  return call(
      [&](const tContent& content, tStatus2&) { *enumerator = new tEnumerator(content.getInstances(*classGUID)); });
}

}  // namespace

IvrxConfigurationEZPtr openConfiguration(const nQVSTOV100::tURL& url, tStatus2& status) {
  return IvrxConfigurationEZPtr(getContent(url, status) ? &theConfiguration : nullptr);
}

}  // namespace nStore
