#include "platform/text/utf8.h"

#include <bit>

namespace nQVTQXS100 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSupplementaryPlanes = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isHighSurrogate(char32_t c) { return (c & ~0x3FFu) == kHighSurrogates; }
bool isLowSurrogate(char32_t c) { return (c & ~0x3FFu) == kLowSurrogates; }
bool isSurrogate(char32_t c) { return isHighSurrogate(c) || isLowSurrogate(c); }
int lengthInUTF8(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < kSupplementaryPlanes ? 3 : 4; }

char32_t takeCodePoint(std::u16string_view& text) {
  const char32_t first = text.front();
  text.remove_prefix(1);
  if (!isSurrogate(first)) return first;
  if (!isHighSurrogate(first) || text.empty() || !isLowSurrogate(text.front())) return kReplacement;
  const char32_t second = text.front();
  text.remove_prefix(1);
  return kSupplementaryPlanes + ((first - kHighSurrogates) << 10) + (second - kLowSurrogates);
}

char32_t takeCodePoint(std::string_view& text) {
  const auto lead = static_cast<u8>(text.front());
  text.remove_prefix(1);
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacement;

  char32_t c = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i, text.remove_prefix(1)) {
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    c = c << 6 | (text.front() & 0x3F);
  }
  return lengthInUTF8(c) == length && !isSurrogate(c) && c <= kLastCodePoint ? c : kReplacement;
}

}  // namespace

std::string toUTF8(std::u16string_view text) {
  constexpr u8 kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
  std::string bytes;
  bytes.reserve(text.size());
  while (!text.empty()) {
    const char32_t c = takeCodePoint(text);
    int following = lengthInUTF8(c) - 1;
    bytes += static_cast<char>(kLeadBits[following] | c >> 6 * following);
    while (following-- > 0) bytes += static_cast<char>(0x80 | (c >> 6 * following & 0x3F));
  }
  return bytes;
}

std::u16string fromUTF8(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  while (!text.empty()) {
    const char32_t c = takeCodePoint(text);
    if (c < kSupplementaryPlanes) {
      units += static_cast<char16_t>(c);
    } else {
      units += static_cast<char16_t>(kHighSurrogates + ((c - kSupplementaryPlanes) >> 10));
      units += static_cast<char16_t>(kLowSurrogates + (c & 0x3FF));
    }
  }
  return units;
}

}  // namespace nQVTQXS100
