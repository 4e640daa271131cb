// Objects that can be copied without knowing their class, and written to and read from streams of typed items.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/objects/tClass.h"
#include "platform/status/guarded.h"

namespace nQVVANT100 {

class iExternalizable;

// Every operation does nothing once the status holds a failure. None throws.
class PLATFORM_API iObjectWriter {
 public:
  virtual void writeString(std::string_view value, tStatus2& status) = 0;
  virtual void writeWideString(std::u16string_view value, tStatus2& status) = 0;
  virtual void writeI8(i8 value, tStatus2& status) = 0;
  virtual void writeU8(u8 value, tStatus2& status) = 0;
  virtual void writeI16(i16 value, tStatus2& status) = 0;
  virtual void writeU16(u16 value, tStatus2& status) = 0;
  virtual void writeI32(i32 value, tStatus2& status) = 0;
  virtual void writeU32(u32 value, tStatus2& status) = 0;
  virtual void writeI64(i64 value, tStatus2& status) = 0;
  virtual void writeU64(u64 value, tStatus2& status) = 0;
  virtual void writeF32(f32 value, tStatus2& status) = 0;
  virtual void writeF64(f64 value, tStatus2& status) = 0;
  virtual ~iObjectWriter() = default;

  // The name of the object's class, then its own stream.
  void writeObject(const iExternalizable& object, tStatus2& status);
};

// Every operation gives zero or an empty string once the status holds a failure. None throws.
class PLATFORM_API iObjectReader {
 public:
  virtual std::string readString(tStatus2& status) = 0;
  virtual std::u16string readWideString(tStatus2& status) = 0;
  virtual i8 readI8(tStatus2& status) = 0;
  virtual u8 readU8(tStatus2& status) = 0;
  virtual i16 readI16(tStatus2& status) = 0;
  virtual u16 readU16(tStatus2& status) = 0;
  virtual i32 readI32(tStatus2& status) = 0;
  virtual u32 readU32(tStatus2& status) = 0;
  virtual i64 readI64(tStatus2& status) = 0;
  virtual u64 readU64(tStatus2& status) = 0;
  virtual f32 readF32(tStatus2& status) = 0;
  virtual f64 readF64(tStatus2& status) = 0;

  // The bytes left: the bound for any count that the stream claims.
  virtual std::size_t getUnreadSize() const = 0;
  virtual ~iObjectReader() = default;

  // Reads what writeObject wrote; null on a failure. An object that is not a T is kStatusWrongClass before any of its
  // stream is read, so a stream cannot nest objects at will.
  template <typename T>
  std::unique_ptr<T> readObject(tStatus2& status) {
    std::unique_ptr<T> object = createByName<T>(readString(status), status);
    if (object) object->readExternal(*this, status);
    return status.isFatal() ? nullptr : std::move(object);
  }
};

class PLATFORM_API iCloneable : public virtual tObject {
  OBJECT_CLASS(iCloneable)

 public:
  // The caller owns the copy. Null on a failure.
  virtual iCloneable* clone(tStatus2& status) const = 0;
};

class PLATFORM_API iExternalizable : public virtual tObject {
  OBJECT_CLASS(iExternalizable)

 public:
  virtual void writeExternal(iObjectWriter& writer, tStatus2& status) const = 0;
  virtual void readExternal(iObjectReader& reader, tStatus2& status) = 0;
};

class PLATFORM_API iCloneableExternalizable : public virtual iCloneable, public virtual iExternalizable {
  OBJECT_CLASS(iCloneableExternalizable, iCloneable, iExternalizable)
};

// The usual body of clone.
template <typename T>
iCloneable* cloneOf(const T& original, tStatus2& status) {
  return guarded(status, [&]() -> iCloneable* { return new T(original); });
}

}  // namespace nQVVANT100
