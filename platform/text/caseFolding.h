// The two policies of the case-insensitive string. The library implements them (common/folding).
// Stored orders and bucket positions depend on their exact results. None of them allocates.
#pragma once

#include <string_view>

#include "platform/base/types.h"

namespace nQVTQXS100 {

struct PLATFORM_API tLocaleConsideringWideStringCaseForcer {
  static constexpr std::size_t kLongestFolding = 3;

  // Writes the unit's folding and returns its length. Only Latin letters, their ligatures and their circled and
  // fullwidth forms, the micro sign and Roman numerals fold, as in Unicode's full case folding.
  static u32 foldCase(char16_t unit, char16_t (&folding)[kLongestFolding]) noexcept;
};

struct PLATFORM_API tLocaleConsideringWideStringComparitor {
  // Orders the folded texts unit by unit: -1, 0 or 1.
  static i32 compare(const char16_t* beginA, const char16_t* endA, const char16_t* beginB,
                     const char16_t* endB) noexcept;

  // The first index from start on at which the needle (one unit or more) matches, or -1. A match may end inside the
  // folding of a unit, but not inside that of its first.
  static i64 find(const char16_t* text, u64 length, u64 start, const char16_t* needle, u64 needleLength) noexcept;

  static u64 hash(std::u16string_view text) noexcept;
};

}  // namespace nQVTQXS100
