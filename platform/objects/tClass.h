#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/tObject.h"
#include "platform/status/tStatus2.h"

namespace nQVVANT100 {

using nQVTRAK100::tStatus2;

// The record of a class. It lives as long as the library that defines the class is loaded.
class PLATFORM_API tClass {
 public:
  using tCreate = tObject* (*)(tStatus2&);
  using tDestroy = void (*)(tObject*, tStatus2&);

  constexpr tClass(const char* name, tCreate create, tDestroy destroy) : name(name), create(create), destroy(destroy) {}
  tClass(const tClass&) = delete;
  tClass& operator=(const tClass&) = delete;

  // Null, and kStatusUnknownClass, when no loaded library has registered the name.
  static const tClass* forName(std::string_view name, tStatus2& status);

  // In ascending order.
  static std::vector<std::string> getRegisteredNames(tStatus2& status);

  const char* getName() const { return name; }

  // The caller owns the instance. An abstract class answers kStatusAbstractClass to both.
  tObject* newInstance(tStatus2& status) const { return create(status); }
  void deleteInstance(tObject* object, tStatus2& status) const { destroy(object, status); }

  bool operator==(const tClass& other) const { return this == &other; }

 private:
  const char* name;
  tCreate create;
  tDestroy destroy;
};

// Keeps a class registered under its name while it lives. Of two classes with one name, the first is found.
class PLATFORM_API tClassImplementation {
 public:
  explicit tClassImplementation(const tClass& record) noexcept;
  tClassImplementation(const tClassImplementation&) = delete;
  tClassImplementation& operator=(const tClassImplementation&) = delete;
  ~tClassImplementation();

 private:
  friend class tClass;

  const tClass& record;
  tClassImplementation* next = nullptr;
};

// Takes over an object as a T. One of another class is destroyed, with kStatusWrongClass; null stays null.
template <typename T>
std::unique_ptr<T> adoptAs(tObject* object, tStatus2& status) {
  T* const part = objectCast<T>(object);
  if (object && !part) {
    status.setCode(kStatusWrongClass);
    delete object;
  }
  return std::unique_ptr<T>(part);
}

// Null on any failure.
template <typename T>
std::unique_ptr<T> createByName(std::string_view className, tStatus2& status) {
  const tClass* const record = tClass::forName(className, status);
  return record ? adoptAs<T>(record->newInstance(status), status) : nullptr;
}

}  // namespace nQVVANT100
