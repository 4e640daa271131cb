// The order in which people expect names: "ch2" before "ch10". It is case-sensitive and skips white space.
//
// With leading zeros it is not transitive, so sort with std::stable_sort or a std::multimap: std::sort may then run
// off the end of its range.
#pragma once

#include "common/names.h"

namespace nRELVO100 {

// Of two zero-terminated texts: -1, 0 or 1.
i32 naturalCompare(const char16_t* a, const char16_t* b);

// Of the digit runs that start at a and b: as numbers, and digit by digit for runs that start with a zero.
i32 naturalCompareRight(const char16_t* a, const char16_t* b);
i32 naturalCompareLeft(const char16_t* a, const char16_t* b);

// Empty names sort last.
bool naturalLess(const tName& a, const tName& b);

}  // namespace nRELVO100
