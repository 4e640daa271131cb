// The root of the object framework. A class joins it with OBJECT_CLASS in its definition and REGISTER_CLASS
// (registration.h) in its source file.
#pragma once

#include "platform/base/types.h"

namespace nQVTRAK100 {
class tStatus2;
}

namespace nQVVANT100 {

class tClass;

// A class has one record in the process, so the record's address identifies it.
using tClassID = const tClass*;

// Classes and interfaces derive from this virtually.
class PLATFORM_API tObject {
 public:
  tObject() = default;
  tObject(const tObject&) = default;
  tObject& operator=(const tObject&) = default;

  // The part of this object that is of the class; null when it has none.
  virtual void* ___CPPKRLDynamicCast(tClassID) { return nullptr; }
  virtual const void* ___CPPKRLDynamicCast(tClassID id) const {
    return const_cast<tObject*>(this)->___CPPKRLDynamicCast(id);
  }

  virtual const tClass& getClass(nQVTRAK100::tStatus2& status) const = 0;
  virtual tObject* ___VANTGetTObject() { return this; }
  virtual ~tObject() = default;
};

// Null for a null object and for one that is not a T.
template <typename T>
T* objectCast(tObject* object) {
  return object ? static_cast<T*>(object->___CPPKRLDynamicCast(T::___classID())) : nullptr;
}

template <typename T>
const T* objectCast(const tObject* object) {
  return objectCast<T>(const_cast<tObject*>(object));
}

// Not virtually. A function of its own, since Clang 14 cannot expand a pack that qualifies a member's name.
template <typename tBase>
void* castAsBaseDoes(tBase* base, tClassID id) {
  return base->tBase::___CPPKRLDynamicCast(id);
}

// The cast behind OBJECT_CLASS.
template <typename tSelf, typename... tBases>
void* castToSelfOrBases(tSelf* self, tClassID id) {
  void* part = id == tSelf::___classID() ? self : nullptr;
  ((part = part ? part : castAsBaseDoes<tBases>(self, id)), ...);
  return part;
}

}  // namespace nQVVANT100

// Opens the definition of a class or interface: OBJECT_CLASS(tSelf, bases and interfaces that it can be cast to...).
#define OBJECT_CLASS(...) OBJECT_CLASS_GLUE(OBJECT_CLASS_SELF(__VA_ARGS__, ), __VA_ARGS__)

#define OBJECT_CLASS_SELF(tSelf, ...) tSelf
#define OBJECT_CLASS_GLUE(tSelf, ...)                                                                            \
 public:                                                                                                         \
  static const ::nQVVANT100::tClass& staticGetClass();                                                           \
  static ::nQVVANT100::tClassID ___classID() { return &staticGetClass(); }                                       \
  static tSelf* ___CPPKRLCast(::nQVVANT100::tObject* object) { return ::nQVVANT100::objectCast<tSelf>(object); } \
  using ::nQVVANT100::tObject::___CPPKRLDynamicCast;                                                             \
  void* ___CPPKRLDynamicCast(::nQVVANT100::tClassID id) override {                                               \
    return ::nQVVANT100::castToSelfOrBases<__VA_ARGS__>(this, id);                                               \
  }                                                                                                              \
  const ::nQVVANT100::tClass& getClass(::nQVTRAK100::tStatus2&) const override { return staticGetClass(); }
