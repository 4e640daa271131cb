#include "platform/text/caseFolding.h"

#include <algorithm>

#include "foldingTable.h"

namespace nQVTQXS100 {
namespace {

using tText = std::u16string_view;

// The unit is taken by reference because it is the result when it folds to itself.
tText foldingOf(const char16_t& unit) {
  const auto& row = nFolding::kTable[nFolding::rowOf(unit)];
  if (row[0] == 0) return {&unit, 1};
  return {row.data(), row[1] == 0 ? 1u : row[2] == 0 ? 2u : 3u};
}

// Walks the folded form of a text without building it.
class tFoldedCursor {
 public:
  static constexpr i32 kEnd = -1;  // orders before every unit

  explicit tFoldedCursor(tText text) : rest(text) {}

  i32 next() {
    if (pending.empty()) {
      if (rest.empty()) return kEnd;
      pending = foldingOf(rest.front());
      rest.remove_prefix(1);
    }
    const char16_t unit = pending.front();
    pending.remove_prefix(1);
    return unit;
  }

 private:
  tText rest;
  tText pending;
};

i32 compareFolded(tText a, tText b) {
  for (tFoldedCursor cursorA(a), cursorB(b);;) {
    const i32 unitA = cursorA.next();
    const i32 unitB = cursorB.next();
    if (unitA != unitB) return unitA < unitB ? -1 : 1;
    if (unitA == tFoldedCursor::kEnd) return 0;
  }
}

bool startsWithFolded(tText text, tText prefix) {
  for (tFoldedCursor textCursor(text), prefixCursor(prefix);;) {
    const i32 wanted = prefixCursor.next();
    if (wanted == tFoldedCursor::kEnd) return true;
    if (textCursor.next() != wanted) return false;
  }
}

// Whether the unit's whole folding begins the folded text.
bool foldsTo(const char16_t& unit, tText text) { return startsWithFolded(text, {&unit, 1}); }

// Steps over the first unit of a text if the other text spells out its folding.
bool matchOneFolded(tText& text, tText& other) {
  const tText folding = foldingOf(text.front());
  if (!other.starts_with(folding)) return false;
  text.remove_prefix(1);
  other.remove_prefix(folding.size());
  return true;
}

// Most names differ in case at most, and are settled here without a cursor.
void skipCommonStart(tText& a, tText& b) {
  do {
    const auto common = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    a.remove_prefix(common);
    b.remove_prefix(common);
  } while (!a.empty() && !b.empty() && (matchOneFolded(a, b) || matchOneFolded(b, a)));
}

// ASCII units fold to one unit each, and only the capitals fold.
char16_t foldedAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + 0x20 : unit; }

}  // namespace

u32 tLocaleConsideringWideStringCaseForcer::foldCase(char16_t unit, char16_t (&folding)[kLongestFolding]) noexcept {
  return static_cast<u32>(foldingOf(unit).copy(folding, kLongestFolding));
}

i32 tLocaleConsideringWideStringComparitor::compare(const char16_t* beginA, const char16_t* endA,
                                                    const char16_t* beginB, const char16_t* endB) noexcept {
  tText a(beginA, endA);
  tText b(beginB, endB);
  // Up to the first unit that is not ASCII, each unit's folding is one unit.
  for (;;) {
    const auto common = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    a.remove_prefix(common);
    b.remove_prefix(common);
    // The end orders before every unit, and a unit folds to one unit or more.
    if (a.empty() || b.empty()) return a.size() == b.size() ? 0 : a.empty() ? -1 : 1;
    if (a.front() >= 0x80 || b.front() >= 0x80) break;
    const char16_t unitA = foldedAscii(a.front());
    const char16_t unitB = foldedAscii(b.front());
    if (unitA != unitB) return unitA < unitB ? -1 : 1;
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  skipCommonStart(a, b);
  return compareFolded(a, b);
}

i64 tLocaleConsideringWideStringComparitor::find(const char16_t* text, u64 length, u64 start, const char16_t* needle,
                                                 u64 needleLength) noexcept {
  for (u64 i = start; i < length; ++i) {
    tText wanted(needle, needleLength);
    if (!foldsTo(text[i], wanted)) continue;
    tText candidate(text + i, length - i);
    skipCommonStart(candidate, wanted);
    if (startsWithFolded(candidate, wanted)) return static_cast<i64>(i);
  }
  return -1;
}

// The folded units are taken in pairs, and an odd last one is paired with zero. Names are mostly ASCII, in which only
// the capitals fold, each to one unit.
u64 tLocaleConsideringWideStringComparitor::hash(std::u16string_view text) noexcept {
  u64 hash = 5381;
  for (std::size_t i = 0;; i += 2) {
    if (i >= text.size()) return hash;
    const char16_t low = text[i];
    const char16_t high = i + 1 < text.size() ? text[i + 1] : 0;
    if (low >= 0x80 || high >= 0x80) break;
    hash = hash * 33 + foldedAscii(low) + (u64{foldedAscii(high)} << 16);
  }
  hash = 5381;
  tFoldedCursor cursor(text);
  for (i32 low = cursor.next(); low != tFoldedCursor::kEnd; low = cursor.next()) {
    const u64 high = std::max(cursor.next(), 0);
    hash = hash * 33 + low + (high << 16);
  }
  return hash;
}

}  // namespace nQVTQXS100
