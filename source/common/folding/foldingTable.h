// Unicode's full case folding for the six ranges of units that fold. Every other unit folds to itself.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/base/types.h"

namespace nQVTQXS100::nFolding {

struct tRange {
  char16_t first;
  char16_t last;
};

inline constexpr tRange kRanges[] = {
    {0x0041, 0x0232},  // Basic Latin to Latin Extended-B
    {0x1E00, 0x1E9B},  // Latin Extended Additional
    {0x2160, 0x216F},  // Roman numerals
    {0x24B6, 0x24CF},  // circled Latin capitals
    {0xFB00, 0xFB06},  // Latin ligatures
    {0xFF21, 0xFF3A},  // fullwidth Latin capitals
};
inline constexpr std::size_t kUnitsInRanges = 729;

// Every step-th unit from first to last folds to the unit that lies the distance after it.
struct tRun {
  char16_t first;
  char16_t last;
  u16 step;
  u16 distance;
};

inline constexpr tRun kRuns[] = {
    {0x0041, 0x005A, 1, 0x20}, {0x00C0, 0x00D6, 1, 0x20}, {0x00D8, 0x00DE, 1, 0x20}, {0x0100, 0x012E, 2, 1},
    {0x0132, 0x0136, 2, 1},    {0x0139, 0x0147, 2, 1},    {0x014A, 0x0176, 2, 1},    {0x0179, 0x017D, 2, 1},
    {0x01A0, 0x01A4, 2, 1},    {0x01CB, 0x01DB, 2, 1},    {0x01DE, 0x01EE, 2, 1},    {0x01F8, 0x021E, 2, 1},
    {0x0222, 0x0232, 2, 1},    {0x1E00, 0x1E94, 2, 1},    {0x2160, 0x216F, 1, 0x10}, {0x24B6, 0x24CF, 1, 0x1A},
    {0xFF21, 0xFF3A, 1, 0x20},
};

struct tIrregular {
  char16_t unit;
  std::u16string_view folding;
};

inline constexpr tIrregular kIrregulars[] = {
    {0x00B5, u"\u03BC"},  {0x00DF, u"ss"},      {0x0130, u"i\u0307"}, {0x0149, u"\u02BCn"}, {0x0178, u"\u00FF"},
    {0x017F, u"s"},       {0x0181, u"\u0253"},  {0x0182, u"\u0183"},  {0x0184, u"\u0185"},  {0x0186, u"\u0254"},
    {0x0187, u"\u0188"},  {0x0189, u"\u0256"},  {0x018A, u"\u0257"},  {0x018B, u"\u018C"},  {0x018E, u"\u01DD"},
    {0x018F, u"\u0259"},  {0x0190, u"\u025B"},  {0x0191, u"\u0192"},  {0x0193, u"\u0260"},  {0x0194, u"\u0263"},
    {0x0196, u"\u0269"},  {0x0197, u"\u0268"},  {0x0198, u"\u0199"},  {0x019C, u"\u026F"},  {0x019D, u"\u0272"},
    {0x019F, u"\u0275"},  {0x01A6, u"\u0280"},  {0x01A7, u"\u01A8"},  {0x01A9, u"\u0283"},  {0x01AC, u"\u01AD"},
    {0x01AE, u"\u0288"},  {0x01AF, u"\u01B0"},  {0x01B1, u"\u028A"},  {0x01B2, u"\u028B"},  {0x01B3, u"\u01B4"},
    {0x01B5, u"\u01B6"},  {0x01B7, u"\u0292"},  {0x01B8, u"\u01B9"},  {0x01BC, u"\u01BD"},  {0x01C4, u"\u01C6"},
    {0x01C5, u"\u01C6"},  {0x01C7, u"\u01C9"},  {0x01C8, u"\u01C9"},  {0x01CA, u"\u01CC"},  {0x01F0, u"j\u030C"},
    {0x01F1, u"\u01F3"},  {0x01F2, u"\u01F3"},  {0x01F4, u"\u01F5"},  {0x01F6, u"\u0195"},  {0x01F7, u"\u01BF"},
    {0x0220, u"\u019E"},  {0x1E96, u"h\u0331"}, {0x1E97, u"t\u0308"}, {0x1E98, u"w\u030A"}, {0x1E99, u"y\u030A"},
    {0x1E9A, u"a\u02BE"}, {0x1E9B, u"\u1E61"},  {0xFB00, u"ff"},      {0xFB01, u"fi"},      {0xFB02, u"fl"},
    {0xFB03, u"ffi"},     {0xFB04, u"ffl"},     {0xFB05, u"st"},      {0xFB06, u"st"},
};

// The unit's row in kTable; kUnitsInRanges when it has none.
constexpr std::size_t rowOf(char16_t unit) {
  std::size_t row = 0;
  for (const auto& [first, last] : kRanges) {
    if (unit < first) break;
    if (unit <= last) return row + (unit - first);
    row += last - first + 1;
  }
  return kUnitsInRanges;
}

// A row holds the folding, padded with zeros. It is all zeros for a unit that folds to itself.
inline constexpr auto kTable = [] {
  std::array<std::array<char16_t, 3>, kUnitsInRanges + 1> table{};
  for (const tRun& run : kRuns) {
    for (char16_t unit = run.first; unit <= run.last; unit += run.step) table[rowOf(unit)][0] = unit + run.distance;
  }
  for (const auto& [unit, folding] : kIrregulars) std::copy(folding.begin(), folding.end(), table[rowOf(unit)].begin());
  return table;
}();

}  // namespace nQVTQXS100::nFolding
