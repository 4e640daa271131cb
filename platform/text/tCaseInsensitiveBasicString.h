#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/caseFolding.h"

namespace nQVTQXS100 {

inline i32 compareNoCase(std::u16string_view a, std::u16string_view b) noexcept {
  return tLocaleConsideringWideStringComparitor::compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

// UTF-16 text that keeps its spelling, but is compared, searched and hashed without regard to case.
class tCaseInsensitiveBasicString {
 public:
  using tComparitor = tLocaleConsideringWideStringComparitor;
  static constexpr std::size_t npos = std::u16string::npos;

  tCaseInsensitiveBasicString() = default;
  tCaseInsensitiveBasicString(const char16_t* text) : units(text) {}
  tCaseInsensitiveBasicString(std::u16string text) noexcept : units(std::move(text)) {}
  explicit tCaseInsensitiveBasicString(std::u16string_view text) : units(text) {}

  // The spelling, to which the standard library's case-sensitive operations apply.
  const std::u16string& str() const noexcept { return units; }
  operator std::u16string_view() const noexcept { return units; }
  const char16_t* c_str() const noexcept { return units.c_str(); }

  std::size_t size() const noexcept { return units.size(); }
  bool empty() const noexcept { return units.empty(); }
  char16_t operator[](std::size_t index) const { return units[index]; }
  auto begin() const noexcept { return units.begin(); }
  auto end() const noexcept { return units.end(); }

  void clear() noexcept { units.clear(); }
  tCaseInsensitiveBasicString substr(std::size_t start, std::size_t count = npos) const {
    return units.substr(start, count);
  }
  tCaseInsensitiveBasicString& operator+=(std::u16string_view text) {
    units += text;
    return *this;
  }
  tCaseInsensitiveBasicString& operator+=(char16_t unit) {
    units += unit;
    return *this;
  }
  tCaseInsensitiveBasicString operator+(std::u16string_view text) const { return std::u16string(units).append(text); }

  // npos when there is no match. The needle has one unit or more.
  std::size_t find(std::u16string_view needle, std::size_t start = 0) const noexcept {
    return static_cast<std::size_t>(tComparitor::find(units.data(), size(), start, needle.data(), needle.size()));
  }

  u64 hash() const noexcept { return tComparitor::hash(units); }

  // The same spelling is settled without folding: a lookup mostly meets the name as it was entered.
  bool operator==(const tCaseInsensitiveBasicString& other) const noexcept {
    return units == other.units || compareNoCase(units, other) == 0;
  }
  bool operator==(const char16_t* other) const noexcept { return units == other || compareNoCase(units, other) == 0; }
  std::weak_ordering operator<=>(const tCaseInsensitiveBasicString& other) const noexcept {
    return compareNoCase(units, other) <=> 0;
  }

 private:
  std::u16string units;
};

}  // namespace nQVTQXS100

template <>
struct std::hash<nQVTQXS100::tCaseInsensitiveBasicString> {
  std::size_t operator()(const nQVTQXS100::tCaseInsensitiveBasicString& text) const { return text.hash(); }
};
