// The source-file half of a class of the object framework; OBJECT_CLASS is the other.
#pragma once

#include <type_traits>

#include "platform/objects/tClass.h"
#include "platform/status/guarded.h"

namespace nQVVANT100 {

template <typename T>
tObject* createInstance(tStatus2& status) {
  return guarded(status, []() -> tObject* { return new T; });
}

inline void destroyInstance(tObject* object, tStatus2& status) {
  if (status.isNotFatal()) delete object;
}

inline tObject* refuseToCreate(tStatus2& status) {
  status.setCode(kStatusAbstractClass);
  return nullptr;
}

inline void refuseToDestroy(tObject*, tStatus2& status) { status.setCode(kStatusAbstractClass); }

// A class without a public default constructor counts as abstract.
template <typename T>
constexpr tClass describeClass(const char* name) {
  if constexpr (std::is_default_constructible_v<T>) {
    return {name, createInstance<T>, destroyInstance};
  } else {
    return {name, refuseToCreate, refuseToDestroy};
  }
}

}  // namespace nQVVANT100

// Defines the record of a class that can be cast to, but not found by name.
#define DEFINE_CLASS(tQualified)                                                          \
  const ::nQVVANT100::tClass& tQualified::staticGetClass() {                              \
    static constexpr auto kRecord = ::nQVVANT100::describeClass<tQualified>(#tQualified); \
    return kRecord;                                                                       \
  }

// Defines the record and registers the class while its library is loaded. The argument is the registered name too, so
// this stands outside all namespaces and names the class in full.
#define REGISTER_CLASS(tQualified) \
  DEFINE_CLASS(tQualified)         \
  REGISTER_DEFINED_CLASS(tQualified)

#define REGISTER_DEFINED_CLASS(tQualified) \
  static const ::nQVVANT100::tClassImplementation REGISTRATION_NAME(__COUNTER__){tQualified::staticGetClass()};

#define REGISTRATION_NAME(number) REGISTRATION_NAME_PASTED(number)
#define REGISTRATION_NAME_PASTED(number) kRegistration##number
