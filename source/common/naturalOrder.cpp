#include "common/naturalOrder.h"

#include "common/ascii.h"

namespace nRELVO100 {
namespace {

// Only the low byte is classified, so U+0130 is a digit. Existing lists are sorted that way.
bool isDigit(char16_t unit) { return isAsciiDigit(unit & 0xFF); }
bool isSpace(char16_t unit) { return isAsciiSpace(unit & 0xFF); }

i32 order(char16_t a, char16_t b) { return (a > b) - (a < b); }

// A run that goes on beats one that has ended.
i32 orderByContinuing(char16_t a, char16_t b) { return isDigit(a) - isDigit(b); }

}  // namespace

i32 naturalCompareRight(const char16_t* a, const char16_t* b) {
  i32 firstDifference = 0;
  for (; isDigit(*a) && isDigit(*b); ++a, ++b) {
    if (firstDifference == 0) firstDifference = order(*a, *b);
  }
  const i32 longer = orderByContinuing(*a, *b);
  return longer != 0 ? longer : firstDifference;
}

i32 naturalCompareLeft(const char16_t* a, const char16_t* b) {
  for (; isDigit(*a) && isDigit(*b); ++a, ++b) {
    if (*a == *b) continue;
    const i32 longer = orderByContinuing(a[1], b[1]);
    return longer != 0 ? longer : order(*a, *b);
  }
  return orderByContinuing(*a, *b);
}

i32 naturalCompare(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    while (isSpace(*a)) ++a;
    while (isSpace(*b)) ++b;
    if (isDigit(*a) && isDigit(*b)) {
      const i32 runs = *a == '0' || *b == '0' ? naturalCompareLeft(a, b) : naturalCompareRight(a, b);
      if (runs != 0) return runs;
    }
    if (*a != *b || *a == 0) return order(*a, *b);
  }
}

bool naturalLess(const tName& a, const tName& b) {
  return !a.empty() && (b.empty() || naturalCompare(a.c_str(), b.c_str()) < 0);
}

}  // namespace nRELVO100
