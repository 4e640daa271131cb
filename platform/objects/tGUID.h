#pragma once

#include <array>
#include <compare>
#include <string>
#include <string_view>

#include "platform/objects/streams.h"

// A GUID as plain data.
struct tYZGUID {
  u32 data1 = 0;
  u16 data2 = 0;
  u16 data3 = 0;
  std::array<u8, 8> data4{};

  auto operator<=>(const tYZGUID&) const = default;
};

constexpr bool isEqualGUID(const tYZGUID& a, const tYZGUID& b) { return a == b; }

namespace nQVVANT100 {

// A GUID as an object of the framework. Its stream is 16 bytes.
class PLATFORM_API tGUID : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tGUID, iCloneableExternalizable)

 public:
  tGUID() = default;  // the null GUID
  tGUID(const tYZGUID& plain) : plain(plain) {}

  // Takes "01234567-89AB-CDEF-0123-456789ABCDEF" in either case, with or without braces. Any other text gives
  // kStatusMalformedGUID and the null GUID.
  static tGUID fromString(std::string_view text, tStatus2& status);

  // In capitals, without braces.
  std::string toString() const;

  const tYZGUID& getPlain() const { return plain; }
  bool isNull() const { return isEqualGUID(plain, {}); }

  bool operator==(const tGUID& other) const { return isEqualGUID(plain, other.plain); }
  std::strong_ordering operator<=>(const tGUID& other) const { return plain <=> other.plain; }

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

 private:
  tYZGUID plain;
};

}  // namespace nQVVANT100
