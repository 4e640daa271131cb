#include "platform/objects/tGUID.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/objects/registration.h"

REGISTER_CLASS(nQVVANT100::tGUID)

namespace nQVVANT100 {
namespace {

constexpr std::string_view kPattern = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
constexpr std::size_t kData4Positions[] = {19, 21, 24, 26, 28, 30, 32, 34};

bool matchesPattern(std::string_view text) {
  return std::equal(text.begin(), text.end(), kPattern.begin(), kPattern.end(),
                    [](unsigned char c, char wanted) { return wanted == 'x' ? std::isxdigit(c) != 0 : c == wanted; });
}

template <typename T>
void parseField(std::string_view text, std::size_t position, T& field) {
  const char* const digits = text.data() + position;
  std::from_chars(digits, digits + 2 * sizeof field, field, 16);
}

}  // namespace

tGUID tGUID::fromString(std::string_view text, tStatus2& status) {
  if (text.starts_with('{') && text.ends_with('}')) text = text.substr(1, text.size() - 2);
  if (!matchesPattern(text)) status.setCode(kStatusMalformedGUID);
  if (status.isFatal()) return {};

  tYZGUID plain;
  parseField(text, 0, plain.data1);
  parseField(text, 9, plain.data2);
  parseField(text, 14, plain.data3);
  for (std::size_t i = 0; i < plain.data4.size(); ++i) parseField(text, kData4Positions[i], plain.data4[i]);
  return plain;
}

std::string tGUID::toString() const {
  char text[kPattern.size() + 1];
  const auto& bytes = plain.data4;
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", plain.data1, plain.data2,
                plain.data3, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
  return text;
}

iCloneable* tGUID::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tGUID::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  writer.writeU32(plain.data1, status);
  writer.writeU16(plain.data2, status);
  writer.writeU16(plain.data3, status);
  for (const u8 byte : plain.data4) writer.writeU8(byte, status);
}

void tGUID::readExternal(iObjectReader& reader, tStatus2& status) {
  tYZGUID read{reader.readU32(status), reader.readU16(status), reader.readU16(status)};
  for (u8& byte : read.data4) byte = reader.readU8(status);
  if (status.isNotFatal()) plain = read;
}

}  // namespace nQVVANT100
