/*
 * Splits the text of a range into a prefix, two numbers and an optional letter, and spells out
 * single names on request. Parsing goes from the colon outwards and reports the first part that
 * does not fit. Just the two bounds are kept, so a name is built when it is indexed.
 */
#include "relvo/parser/tNameRange.h"

#include "common/ascii.h"

namespace nRELVO100::nParser {
namespace {

constexpr tFailure kNoFirstNumber{kStatusMalformedRange, kUnit, 2731};
constexpr tFailure kFirstNameTooLong{kStatusTextTooLong, kUnit, 2746};
constexpr tFailure kNoLastNumber{kStatusMalformedRange, kUnit, 2774};
constexpr tFailure kLastNumberTooLong{kStatusTextTooLong, kUnit, 2788};
constexpr tFailure kOtherLetter{kStatusMalformedRange, kUnit, 2805};
constexpr tFailure kTextLeftOver{kStatusMalformedRange, kUnit, 2821};
constexpr tFailure kNumberTooLarge{kStatusMalformedRange, kUnit, __LINE__};

// Keeps size() within a u32: 0 to 2147483647 makes 2147483648 names.
constexpr u64 kMaxNumber = INT32_MAX;

}  // namespace

std::u16string tNameRange::operator[](u32 index) const {
  // The index must be below size(), or the unsigned arithmetic leaves the range. For row5a:2a,
  // index 1 gives 5 - 1 and so row4a. Leading zeros are not kept: ch08:10 starts with ch8.
  const std::string number = std::to_string(first < last ? first + index : first - index);
  std::u16string name(prefix);
  name.append(number.begin(), number.end()).append(letter);
  return name;
}

std::optional<tNameRange> parseNameRange(const tParseContext& context, tText text) {
  const auto refuse = [&](const tFailure& failure, std::size_t offset) {
    context.report(failure, tDescription().set(kUsageOffendingText, tName(text.substr(offset))), offset);
    return std::nullopt;
  };

  // The text must hold a colon with at least one character before it, because the next line reads
  // that character.
  const std::size_t colon = text.find(':');
  // The bool subtracts 0 or 1. In row5a:2a the colon is at 5, so the number ends at 4 and the
  // letter is "a".
  const std::size_t firstEnd = colon - isSuffixLetter(text[colon - 1]);
  const tText letter = text.substr(firstEnd, colon - firstEnd);
  std::size_t firstStart = firstEnd;
  while (firstStart > 0 && isAsciiDigit(text[firstStart - 1])) --firstStart;
  if (firstStart == firstEnd) return refuse(kNoFirstNumber, firstStart);
  if (!context.checkLength(text.substr(0, firstEnd), kMaxNameLength, kFirstNameTooLong)) return std::nullopt;

  const std::size_t lastStart = colon + 1;
  const tText lastDigits = leadingDigits(text.substr(lastStart));
  if (lastDigits.empty()) return refuse(kNoLastNumber, lastStart);
  if (!context.checkLength(lastDigits, kMaxNameLength, kLastNumberTooLong)) return std::nullopt;

  const std::size_t lastEnd = lastStart + lastDigits.size();
  // The letter must come back unchanged after the last number: row5a:2a passes, while row5a:2 and
  // row5a:2b fail. Without a letter, as in ch0:7x, anything after the digits is left over.
  if (text.substr(lastEnd) != letter) return refuse(letter.empty() ? kTextLeftOver : kOtherLetter, lastEnd);

  const u64 first = valueOfDigits(text.substr(firstStart, firstEnd - firstStart));
  const u64 last = valueOfDigits(lastDigits);
  if (first > kMaxNumber) return refuse(kNumberTooLarge, firstStart);
  if (last > kMaxNumber) return refuse(kNumberTooLarge, lastStart);
  return tNameRange{text.substr(0, firstStart), static_cast<u32>(first), static_cast<u32>(last), letter};
}

}  // namespace nRELVO100::nParser
