/*
 * Defines the vector's members out of line and instantiates them for a fixed list of element
 * types, each of which is also registered as a class under a name spelled out as text. Writing and
 * reading mirror each other, so a change to the order in one needs the same change in the other.
 */
#include "common/tCloneableExternalizableVector.h"

#include "common/streamItems.h"
#include "platform/objects/registration.h"

namespace nRELVO100::nQVDRIVERUTILS000 {

// Stays null for a type without a specialization. The macro below supplies one for each type it
// registers.
template <typename T>
inline constexpr const char* kRegisteredName = nullptr;

template <typename T>
const nQVVANT100::tClass& tCloneableExternalizableVector<T>::staticGetClass() {
  static constexpr auto kRecord = nQVVANT100::describeClass<tCloneableExternalizableVector>(kRegisteredName<T>);
  return kRecord;
}

template <typename T>
iCloneable* tCloneableExternalizableVector<T>::clone(tStatus2& status) const {
  return cloneOf(*this, status);
}

template <typename T>
void tCloneableExternalizableVector<T>::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  writer.writeU64(this->size(), status);
  writeItems(writer, *this, status);
}

template <typename T>
void tCloneableExternalizableVector<T>::readExternal(iObjectReader& reader, tStatus2& status) {
  readItems(reader, reader.readU64(status), *this, status);
}

// The name is specialized before the instantiation, because staticGetClass reads it there. A new
// element type needs a line below and an extern template declaration in the header.
#define TYPED_VECTOR(tElement, elementName)                                            \
  template <>                                                                          \
  inline constexpr const char* kRegisteredName<tElement> =                             \
      "nRELVO100::nQVDRIVERUTILS000::tCloneableExternalizableVector<" elementName ">"; \
  template class tCloneableExternalizableVector<tElement>;                             \
  REGISTER_DEFINED_CLASS(tCloneableExternalizableVector<tElement>)

// The blanks are part of the names.
TYPED_VECTOR(std::string, "_STL::string ")
TYPED_VECTOR(tName, "_STL::wstring")
TYPED_VECTOR(i8, "i8 ")
TYPED_VECTOR(u8, "u8 ")
TYPED_VECTOR(i16, "i16 ")
TYPED_VECTOR(u16, "u16 ")
TYPED_VECTOR(i32, "i32 ")
TYPED_VECTOR(u32, "u32 ")
TYPED_VECTOR(i64, "i64 ")
TYPED_VECTOR(u64, "u64 ")
TYPED_VECTOR(f32, "f32 ")
TYPED_VECTOR(f64, "f64 ")

}  // namespace nRELVO100::nQVDRIVERUTILS000
