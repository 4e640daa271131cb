#include "relvo/vrxWrappers/tVRXObject.h"

#include <functional>

#include "common/stringConversions.h"
#include "platform/objects/registration.h"
#include "platform/os/taskMemory.h"
#include "relvo/vrxWrappers/storeFailures.h"
#include "relvo/vrxWrappers/vrxClient.h"

REGISTER_CLASS(nRELVO100::tVRXObject)

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\vrxWrappers\tVRXObject)"};
constexpr tFailure kInvalidWrapper{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNoLocalConfiguration{kStatusStoreUnavailable, kUnit, __LINE__};
constexpr tFailure kLookupFailed{kStatusStoreUnavailable, kUnit, __LINE__};
constexpr tFailure kNoSuchObject{kStatusStoreObjectNotFound, kUnit, __LINE__};
constexpr tFailure kNotAFlag{kStatusNotAFlag, kUnit, __LINE__};

template <typename tOperation, typename... tArguments>
void callStore(const IvrxObjectEZPtr& object, tStatus2& status, tOperation operation, tArguments... arguments) {
  if (!object) kInvalidWrapper.record(status);
  if (status.isNotFatal()) recordStoreResult((*object.*operation)(arguments...), status);
}

template <typename T>
T readValue(const IvrxObjectEZPtr& object, tVRXResult (IvrxObject::*read)(u32, T*) const, u32 id, tStatus2& status) {
  T value{};
  callStore(object, status, read, id, &value);
  return status.isFatal() ? T{} : value;
}

// Asks for the count and then for the elements, and has each taken over by its owner before anything else can fail.
template <typename tOwner, typename T, typename tAdopt>
std::vector<tOwner> readArray(const IvrxObjectEZPtr& object, tVRXResult (IvrxObject::*read)(u32, u32, T*, u32*) const,
                              u32 id, tAdopt adopt, tStatus2& status) {
  return guarded(status, [&] {
    std::vector<tOwner> elements;
    u32 capacity = 0;
    callStore(object, status, read, id, 0u, nullptr, &capacity);
    if (status.isFatal() || capacity == 0) return elements;

    std::vector<T> buffer(capacity);
    elements.reserve(capacity);
    u32 count = 0;
    callStore(object, status, read, id, capacity, buffer.data(), &count);
    for (u32 i = 0; status.isNotFatal() && i < std::min(count, capacity); ++i) elements.push_back(adopt(buffer[i]));
    return elements;
  });
}

nOS::tTaskText adoptText(char16_t* text) { return nOS::tTaskText(text); }

tName toName(const nOS::tTaskText& text) { return text ? text.get() : u""; }

// Empty unless every element could be converted.
template <typename tElements, typename tConvert>
auto convertEach(const tElements& elements, tConvert convert, tStatus2& status) {
  return guarded(status, [&] {
    std::vector<decltype(convert(elements[0], status))> converted;
    for (const auto& element : elements) converted.push_back(convert(element, status));
    if (status.isFatal()) converted.clear();
    return converted;
  });
}

}  // namespace

tVRXObject::tVRXObject(const IvrxObjectEZPtr& object) {
  tStatus2 dropped;
  tVRXObject::initialize(object, dropped);
}

// A configuration of the copy's own would be a look at the store, which reads it now and then and may fail: the copy
// would then be empty, and its next use kStatusCannotHandle for what was a lack of memory or of descriptors.
tVRXObject::tVRXObject(const tVRXObject& other)
    : tObject(other), iVRXObject(other), object(other.object), configuration(other.configuration) {}

tVRXObject& tVRXObject::operator=(const tVRXObject& other) {
  if (this == &other) return *this;
  unbind();
  object = other.object;
  configuration = other.configuration;
  return *this;
}

void tVRXObject::initialize(const IvrxObjectEZPtr& source, tStatus2& status) {
  if (!source) return unbind();
  if (status.isFatal()) return;
  IvrxStorageEZPtr storage;
  tYZGUID guid;
  callStore(source, status, &IvrxObject::getStorage, storage.receive());
  callStore(source, status, &IvrxObject::getGUID, &guid);
  status.isFatal() ? unbind() : bind(guid, storage.get(), status);
}

void tVRXObject::initialize(const tGUID& guid, tStatus2& status) { bind(guid.getPlain(), nullptr, status); }

void tVRXObject::initialize(const tGUID& guid, const IvrxStorage* storage, tStatus2& status) {
  bind(guid.getPlain(), storage, status);
}

void tVRXObject::bind(const tYZGUID& guid, const IvrxStorage* storage, tStatus2& status) {
  if (status.isFatal()) return;
  tEZPtr<const IvrxStorage> searched(storage);
  if (isValid()) unbind();
  if (!storage) {
    configuration = getVRXConfiguration(nullptr, 0, status);
    if (!configuration) return replaceFailure(kNoLocalConfiguration, status);
    searched = tEZPtr<const IvrxStorage>(configuration.get());
  }

  tVRXResult result = searched->findInstance(&guid, object.receive());
  if (!object && result == kVRXNotAnInstance) {
    result = searched->findClass(&guid, object.receive());
    if (!object && result == kVRXNoSuchObject) return replaceFailure(kNoSuchObject, status);
  }
  recordStoreResult(result, status);
  if (!object) replaceFailure(kLookupFailed, status);
}

void tVRXObject::unbind() {
  forgetCaches();
  object.reset();
  configuration.reset();
}

tYZGUID tVRXObject::getGUID(tStatus2& status) const {
  tYZGUID guid;
  callStore(object, status, &IvrxObject::getGUID, &guid);
  return status.isFatal() ? tYZGUID{} : guid;
}

tYZGUID tVRXObject::getClassGUID(tStatus2& status) const {
  IvrxObjectEZPtr classObject;
  tYZGUID guid;
  callStore(object, status, &IvrxObject::getClassObject, classObject.receive());
  callStore(classObject, status, &IvrxObject::getGUID, &guid);
  return status.isFatal() ? tYZGUID{} : guid;
}

IvrxStorageEZPtr tVRXObject::getStorage(tStatus2& status) const {
  IvrxStorageEZPtr storage;
  callStore(object, status, &IvrxObject::getStorage, storage.receive());
  return storage;
}

u32 tVRXObject::getU32Property(u32 id, tStatus2& status) const {
  return readValue(object, &IvrxObject::getU32, id, status);
}

i32 tVRXObject::getI32Property(u32 id, tStatus2& status) const {
  return readValue(object, &IvrxObject::getI32, id, status);
}

f64 tVRXObject::getF64Property(u32 id, tStatus2& status) const {
  return readValue(object, &IvrxObject::getF64, id, status);
}

tName tVRXObject::getStringProperty(u32 id, tStatus2& status) const {
  return guarded(status, [&] { return toName(adoptText(readValue(object, &IvrxObject::getString, id, status))); });
}

std::string tVRXObject::getNarrowStringProperty(u32 id, tStatus2& status) const {
  return narrowed(getStringProperty(id, status), status);
}

std::vector<i32> tVRXObject::getI32ArrayProperty(u32 id, tStatus2& status) const {
  return readArray<i32>(object, &IvrxObject::getI32Array, id, std::identity(), status);
}

std::vector<f64> tVRXObject::getF64ArrayProperty(u32 id, tStatus2& status) const {
  return readArray<f64>(object, &IvrxObject::getF64Array, id, std::identity(), status);
}

std::vector<IvrxObjectEZPtr> tVRXObject::getObjectArrayProperty(u32 id, tStatus2& status) const {
  return readArray<IvrxObjectEZPtr>(object, &IvrxObject::getObjectArray, id, IvrxObjectEZPtr::adopt, status);
}

tNames tVRXObject::getStringArrayProperty(u32 id, tStatus2& status) const {
  const auto copyText = [](const nOS::tTaskText& text, tStatus2&) { return toName(text); };
  return convertEach(readArray<nOS::tTaskText>(object, &IvrxObject::getStringArray, id, adoptText, status), copyText,
                     status);
}

std::vector<std::string> tVRXObject::getNarrowStringArrayProperty(u32 id, tStatus2& status) const {
  return convertEach(getStringArrayProperty(id, status), narrowed, status);
}

void tVRXObject::setU32Property(u32 id, u32 value, tStatus2& status) {
  callStore(object, status, &IvrxObject::setU32, id, value);
}

void tVRXObject::setI32Property(u32 id, i32 value, tStatus2& status) {
  callStore(object, status, &IvrxObject::setI32, id, value);
}

void tVRXObject::setF64Property(u32 id, f64 value, tStatus2& status) {
  callStore(object, status, &IvrxObject::setF64, id, value);
}

void tVRXObject::setFlagProperty(u32 id, u32 value, tStatus2& status) {
  if (value > 1) kNotAFlag.record(status);
  setU32Property(id, value, status);
}

void tVRXObject::setStringProperty(u32 id, const tName& value, tStatus2& status) {
  callStore(object, status, &IvrxObject::setString, id, value.c_str());
}

void tVRXObject::setNarrowStringProperty(u32 id, const std::string& value, tStatus2& status) {
  setStringProperty(id, widened(value, status), status);
}

void tVRXObject::setF64ArrayProperty(u32 id, const std::vector<f64>& values, tStatus2& status) {
  callStore(object, status, &IvrxObject::setF64Array, id, checkedNarrowToU32(values.size(), status), values.data());
}

void tVRXObject::setStringArrayProperty(u32 id, const tNames& values, tStatus2& status) {
  const auto getText = [](const tName& value, tStatus2&) { return value.c_str(); };
  const std::vector<const char16_t*> texts = convertEach(values, getText, status);
  callStore(object, status, &IvrxObject::setStringArray, id, checkedNarrowToU32(texts.size(), status), texts.data());
}

void tVRXObject::setNarrowStringArrayProperty(u32 id, const std::vector<std::string>& values, tStatus2& status) {
  setStringArrayProperty(id, convertEach(values, widened, status), status);
}

}  // namespace nRELVO100
