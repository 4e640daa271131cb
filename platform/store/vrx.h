// The store's client interfaces, and the entries of the two libraries that hand them out: vrx.dll and vrxutils.dll.
//
// Every object is reference counted and safe between threads; one that is handed out carries a reference for the
// caller. Every text that is handed out is task memory (platform/os/taskMemory.h), which the caller frees. A read sees
// the newest store, and a write is saved before it returns.
#pragma once

#include <utility>

#include "platform/objects/tGUID.h"

// An HRESULT: negative on failure. A failure may also be one of the platform's status codes.
using tVRXResult = i32;

inline constexpr tVRXResult kVRXOk = 0;
inline constexpr tVRXResult kVRXNoMore = 1;
inline constexpr tVRXResult kVRXFailed = static_cast<i32>(0x80004005);           // No configuration was given.
inline constexpr tVRXResult kVRXNoSuchObject = static_cast<i32>(0x80040301);     // No such class, or a deleted object.
inline constexpr tVRXResult kVRXNotAnInstance = static_cast<i32>(0x80040303);    // No object has that GUID.
inline constexpr tVRXResult kVRXNoSuchProperty = static_cast<i32>(0x80040309);   // No such property of that type.
inline constexpr tVRXResult kVRXInvalidArgument = static_cast<i32>(0x80070057);  // A null or unusable argument.

// Flags of vrxGetConfiguration. The store keeps no stale copies, so both ask for what it does anyway.
inline constexpr u32 kVRXSharedConfiguration = 0x40;
inline constexpr u32 kVRXCurrentConfiguration = 0x800;

class IvrxStorage;

class IvrxUnknown {
 public:
  // Both give the new count.
  virtual u32 addRef() const = 0;
  virtual u32 release() const = 0;

 protected:
  ~IvrxUnknown() = default;
};

// An object of the store, a class, or a part of either (a capability, a topology).
class IvrxObject : public IvrxUnknown {
 public:
  virtual tVRXResult getGUID(tYZGUID* guid) const = 0;
  // The class of a class is itself.
  virtual tVRXResult getClassObject(IvrxObject** classObject) const = 0;
  // The position of the first of the classes that the object's class is or derives from, or -1.
  virtual tVRXResult findBaseClass(u32 count, const tYZGUID* classes, i32* index) const = 0;

  virtual tVRXResult setI32(u32 id, i32 value) = 0;
  virtual tVRXResult setU32(u32 id, u32 value) = 0;
  virtual tVRXResult setF64(u32 id, f64 value) = 0;
  virtual tVRXResult setString(u32 id, const char16_t* text) = 0;
  virtual tVRXResult setF64Array(u32 id, u32 count, const f64* values) = 0;
  virtual tVRXResult setStringArray(u32 id, u32 count, const char16_t* const* texts) = 0;

  virtual tVRXResult getI32(u32 id, i32* value) const = 0;
  virtual tVRXResult getU32(u32 id, u32* value) const = 0;
  virtual tVRXResult getF64(u32 id, f64* value) const = 0;
  virtual tVRXResult getString(u32 id, char16_t** text) const = 0;

  // With capacity 0 these give the number of elements; otherwise the number that they wrote.
  virtual tVRXResult getI32Array(u32 id, u32 capacity, i32* buffer, u32* count) const = 0;
  virtual tVRXResult getF64Array(u32 id, u32 capacity, f64* buffer, u32* count) const = 0;
  virtual tVRXResult getStringArray(u32 id, u32 capacity, char16_t** buffer, u32* count) const = 0;
  virtual tVRXResult getObjectArray(u32 id, u32 capacity, IvrxObject** buffer, u32* count) const = 0;

  virtual tVRXResult getStorage(IvrxStorage** storage) const = 0;

 protected:
  ~IvrxObject() = default;
};

class IvrxStorage : public IvrxUnknown {
 public:
  virtual tVRXResult getName(char16_t** name) const = 0;
  // kVRXNoSuchObject when the GUID is not that of a class.
  virtual tVRXResult findClass(const tYZGUID* guid, IvrxObject** object) const = 0;
  // kVRXNotAnInstance when the GUID is not that of an object or a part.
  virtual tVRXResult findInstance(const tYZGUID* guid, IvrxObject** object) const = 0;

 protected:
  ~IvrxStorage() = default;
};

// For one thread at a time.
class IvrxEnumerator : public IvrxUnknown {
 public:
  // kVRXNoMore when fewer than count were left.
  virtual tVRXResult next(u32 count, tYZGUID* guids, u32* fetched) = 0;

 protected:
  ~IvrxEnumerator() = default;
};

class IvrxConfiguration : public IvrxStorage {
 public:
  // The objects of the class and of the classes derived from it, in store order.
  virtual tVRXResult enumerateInstances(const tYZGUID* classGUID, IvrxEnumerator** enumerator) const = 0;

 protected:
  ~IvrxConfiguration() = default;
};

// Holds one reference.
template <typename T>
class tEZPtr {
 public:
  tEZPtr() = default;
  explicit tEZPtr(T* shared) noexcept : object(shared) {
    if (object) object->addRef();
  }
  tEZPtr(const tEZPtr& other) noexcept : tEZPtr(other.object) {}
  tEZPtr(tEZPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
  tEZPtr& operator=(tEZPtr other) noexcept {
    std::swap(object, other.object);
    return *this;
  }
  ~tEZPtr() { reset(); }

  // Takes over the caller's reference.
  static tEZPtr adopt(T* owned) noexcept {
    tEZPtr pointer;
    pointer.object = owned;
    return pointer;
  }

  T* get() const noexcept { return object; }
  T* operator->() const noexcept { return object; }
  T& operator*() const noexcept { return *object; }
  explicit operator bool() const noexcept { return object != nullptr; }

  void reset() noexcept {
    if (object) std::exchange(object, nullptr)->release();
  }

  // Hands the reference to the caller.
  T* detach() noexcept { return std::exchange(object, nullptr); }

  // For an out argument.
  T** receive() noexcept {
    reset();
    return &object;
  }

 private:
  T* object = nullptr;
};

using IvrxObjectEZPtr = tEZPtr<IvrxObject>;
using IvrxStorageEZPtr = tEZPtr<IvrxStorage>;
using IvrxConfigurationEZPtr = tEZPtr<IvrxConfiguration>;

// vrx.dll. A null system name is the local system.
using tVRXInitialize = tVRXResult(u32 flags);
using tVRXFinalize = tVRXResult();
using tVRXGetConfiguration = tVRXResult(const char16_t* system, u32 flags, IvrxConfiguration** configuration);
using tVRXGetConfigurationEx = tVRXResult(const char16_t* system, u32 flags, u32 timeoutMilliseconds,
                                          IvrxConfiguration** configuration);

// vrxutils.dll.
using tVRXGuidToString = tVRXResult(const tYZGUID* guid, char16_t** text);
using tVRXGuidFromString = tVRXResult(const char16_t* text, tYZGUID* guid);
using tVRXU32ToString = tVRXResult(u32 value, char16_t** text);
using tVRXFree = void(void* memory);
