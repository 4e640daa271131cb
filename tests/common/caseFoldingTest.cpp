#include <fstream>
#include <map>
#include <random>

#include "common/names.h"
#include "support/allocations.h"
#include "support/status.h"

namespace nRELVO100 {
namespace {

using nQVTQXS100::compareNoCase;

std::u16string fold(std::u16string_view text) {
  std::u16string folded;
  for (const char16_t unit : text) {
    char16_t folding[3];
    folded.append(folding, nQVTQXS100::tLocaleConsideringWideStringCaseForcer::foldCase(unit, folding));
  }
  return folded;
}

std::map<u32, std::u16string> readUnicodeFullFoldings() {
  std::map<u32, std::u16string> foldings;
  std::ifstream data(UNICODE_CASE_FOLDING);
  for (std::string line; std::getline(data, line);) {
    u32 unit, to[3];
    char kind;
    const int fields = std::sscanf(line.c_str(), "%x; %c; %x %x %x", &unit, &kind, &to[0], &to[1], &to[2]);
    if (fields > 2 && (kind == 'C' || kind == 'F')) foldings[unit].assign(to, to + (fields - 2));
  }
  return foldings;
}

TEST(CaseFolding, AgreesWithUnicodeInTheSixRangesAndFoldsNothingElse) {
  const auto unicode = readUnicodeFullFoldings();
  int unitsInRanges = 0;
  int foldedUnits = 0;
  for (u32 u = 0; u <= 0xFFFF; ++u) {
    const bool inRange = (u >= 0x41 && u <= 0x232) || (u >= 0x1E00 && u <= 0x1E9B) || (u >= 0x2160 && u <= 0x216F) ||
                         (u >= 0x24B6 && u <= 0x24CF) || (u >= 0xFB00 && u <= 0xFB06) || (u >= 0xFF21 && u <= 0xFF3A);
    const bool folds = inRange && unicode.contains(u);
    const std::u16string unit(1, static_cast<char16_t>(u));
    ASSERT_EQ(fold(unit), folds ? unicode.at(u) : unit) << std::hex << u;
    unitsInRanges += inRange;
    foldedUnits += folds;
  }
  EXPECT_EQ(unitsInRanges, 729);
  EXPECT_EQ(unitsInRanges - foldedUnits, 355);
}

TEST(CaseFolding, KnownAnswers) {
  EXPECT_EQ(compareNoCase(u"Straße", u"STRASSE"), 0);
  EXPECT_EQ(compareNoCase(u"ß", u"s"), 1);
  EXPECT_EQ(compareNoCase(u"_", u"A"), -1);
  EXPECT_EQ(tName(u"xSTRASSE").find(u"ß"), 5u);
  EXPECT_EQ(tName(u"aß").find(u"as"), 0u);
  EXPECT_EQ(tName(u"Straße").find(u"se"), tName::npos);
  EXPECT_EQ(tName(u"ß").find(u"s"), tName::npos);
  EXPECT_EQ(tName().hash(), 5381u);
  EXPECT_EQ(tName(u"ABC").hash(), 217806633u);
}

u64 plainHash(std::u16string folded) {
  if (folded.size() % 2 != 0) folded += u'\0';
  u64 hash = 5381;
  for (std::size_t i = 0; i < folded.size(); i += 2) hash = hash * 33 + folded[i] + 65536 * u64{folded[i + 1]};
  return hash;
}

std::size_t plainFind(const std::u16string& text, const std::u16string& needle) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (fold(text.substr(i)).starts_with(fold(needle)) && fold(needle).size() >= fold(text.substr(i, 1)).size())
      return i;
  }
  return tName::npos;
}

TEST(CaseFolding, OperationsEqualTheirDefinitionsOverFoldedTextAndNeverAllocate) {
  // The second alphabet is ASCII alone, with the units on either side of both runs of letters; the third mixes both.
  constexpr std::u16string_view kAlphabets[] = {u"sSßfFiI\uFB00\uFB01\uFB03\u0130\u0307\u017F\uFF21", u"aAzZ@[`{0_\x7F",
                                                u"sSßfF\uFB00\uFB01\u0130aAzZ[`"};
  std::mt19937 random(1);
  const auto randomText = [&](std::size_t length) {
    const std::u16string_view units = kAlphabets[random() % 3];
    std::u16string text;
    while (text.size() < length) text += units[random() % units.size()];
    return text;
  };

  for (int round = 0; round < 20000; ++round) {
    const tName a = randomText(round % 1000 == 0 ? 300 : random() % 5);
    const tName b = randomText(1 + random() % 3);
    const int order = fold(a).compare(fold(b));
    const std::tuple expected((order > 0) - (order < 0), order == 0, plainFind(a.str(), b.str()), plainHash(fold(a)));

    const tAllocationWatch watch;
    const std::tuple actual(compareNoCase(a, b), a == b, a.find(b), a.hash());
    ASSERT_EQ(watch.count, 0u);
    ASSERT_EQ(actual, expected) << testing::PrintToString(a) << testing::PrintToString(b);
  }
}

}  // namespace
}  // namespace nRELVO100
