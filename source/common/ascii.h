// The character classes of the C locale, whatever locale the calling program has set.
#pragma once

namespace nRELVO100 {

constexpr bool isAsciiSpace(char32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

template <typename tUnit>
constexpr tUnit toAsciiUpper(tUnit c) {
  return c >= 'a' && c <= 'z' ? static_cast<tUnit>(c - 'a' + 'A') : c;
}

template <typename tUnit>
constexpr tUnit toAsciiLower(tUnit c) {
  return c >= 'A' && c <= 'Z' ? static_cast<tUnit>(c - 'A' + 'a') : c;
}

// Takes and gives a string view.
template <typename tView>
constexpr tView trimmed(tView text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace nRELVO100
