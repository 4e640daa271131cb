/*
 * Reads repeat counts and writes repeated steps out as text. For expandRepeatsInText,
 * findRepeatedSteps cuts the list into repeated steps and the stretches between them, checkCopies
 * limits the total, and only then is anything copied. parseRepeatCount shares parseCount with this
 * path, so both accept the same counts but report under different failure numbers. The pieces are
 * views of the original text, which has to stay in place until the copying is done.
 */
#include "relvo/parser/repeats.h"

#include <algorithm>
#include <vector>

#include "relvo/parser/memoryBlocks.h"
#include "relvo/parser/tParser.h"

namespace nRELVO100::nParser {
namespace {

struct tCountFailures {
  tFailure tooLong;
  tFailure notANumber;
  tFailure negative;
};

constexpr tCountFailures kWhileParsing{
    {kStatusTextTooLong, kUnit, 3523}, {kStatusBadRepeatCount, kUnit, 3532}, {kStatusBadRepeatCount, kUnit, 3538}};
constexpr tCountFailures kWhileRewriting{
    {kStatusTextTooLong, kUnit, 2565}, {kStatusBadRepeatCount, kUnit, 2574}, {kStatusBadRepeatCount, kUnit, 2580}};
constexpr tFailure kNoSemicolon{kStatusRepeatDoesNotEndStep, kUnit, 2591};
constexpr tFailure kBadToken{kStatusBadRepeatCount, kUnit, 2627};

constexpr u32 kMaxCountLength = 55;
constexpr tText kEndOfCopy = u"; ";

// The first copy of a step depends on the step before it, and the second breaks what the first has made.
constexpr u64 kUnlikeCopies = 2;

// White space yields no actions, so their limit alone would let a long step fill the memory with its copies.
constexpr u64 kMaxCopiedText = 64 * tParser::kMaxActions;

struct tRepeatedStep {
  tText before;  // from the repeated step before it
  tText step;    // without its repeat and semicolon
  u64 count;
};

// Takes one optional sign and digits, nothing else: "+12" gives 12 and "-0" gives 0, while "-3" is
// reported as negative and "12a" as not a number.
std::optional<u64> parseCount(const tParseContext& context, tText value, const tCountFailures& failures) {
  if (!context.checkLength(value, kMaxCountLength, failures.tooLong)) return std::nullopt;
  const bool isSigned = value.starts_with('+') || value.starts_with('-');
  const tText digits = leadingDigits(value.substr(isSigned));
  // A sign without digits has to leave this empty; as "+" it would equal the whole value and pass
  // the test below.
  const tText number = digits.empty() ? digits : value.substr(0, isSigned + digits.size());
  const u64 count = valueOfDigits(digits);

  if (number.empty() || number != value) {
    context.reportText(failures.notANumber, number, kUsageRepeatCount);
  } else if (value.starts_with('-') && count != 0) {
    context.reportText(failures.negative, value, kUsageRepeatCount);
  }
  return context.isGood() ? std::optional(count) : std::nullopt;
}

// Moves `rest` to the text after the last of them.
std::vector<tRepeatedStep> findRepeatedSteps(const tParseContext& context, const char16_t*& rest) {
  // The context has to be made for the same text that `rest` points into, since the search stops
  // at its textEnd.
  const char16_t* const end = context.textEnd;
  std::vector<tRepeatedStep> steps;
  const char16_t* stepStart = rest;
  for (const char16_t* position = rest; context.isGood();) {
    const char16_t* const previousEnd = position;
    const tToken token = getNextToken(position, end);
    if (token.is(kEnd)) break;
    if (token.is(kError)) context.reportText(kBadToken, token.text, kUsageRepeatCount);
    if (token.is(kRepeat)) {
      // After a failure the 0 is a mere filler, as checkCopies then stops the expansion. A written
      // 0 is a real count, and the step gets no copies.
      const u64 count = parseCount(context, token.text, kWhileRewriting).value_or(0);
      if (const tToken next = getNextToken(position, end); !next.is(kSemicolon)) {
        context.reportText(kNoSemicolon, next.text);
      }
      // "A; B<repeat 2>; C" gives before "A;", step " B" and count 2, and leaves `rest` at " C".
      steps.push_back({{rest, stepStart}, {stepStart, previousEnd}, count});
      rest = position;
    }
    // The semicolon behind a repeat has been read too, so in both cases the next step begins here.
    if (token.is(kRepeat, kSemicolon)) stepStart = position;
  }
  return steps;
}

// Each copy will yield one action at least: its wait for a trigger.
bool checkCopies(const tParseContext& context, const std::vector<tRepeatedStep>& steps) {
  u64 copies = 0;
  u64 copiedText = 0;
  for (const tRepeatedStep& repeated : steps) {
    // The full counts are added up even in a counting pass, which writes fewer copies, so both
    // passes meet the same limits.
    if (!context.checkActionCount(copies += repeated.count)) break;
    if ((copiedText += repeated.count * repeated.step.size()) > kMaxCopiedText) {
      context.status.setCode(kStatusOutOfMemory);
    }
  }
  return context.isGood();
}

std::u16string repeatModifier(u64 count) {
  const std::string digits = std::to_string(count);
  return u"<repeat " + std::u16string(digits.begin(), digits.end()) + u">";
}

}  // namespace

std::optional<u64> parseRepeatCount(const tParseContext& context, tText value) {
  return parseCount(context, value, kWhileParsing);
}

std::u16string expandRepeatsInText(const tParseContext& context, tText text) {
  const char16_t* rest = text.data();
  const std::vector<tRepeatedStep> steps = findRepeatedSteps(context, rest);
  if (!checkCopies(context, steps)) return {};

  std::u16string expanded;
  for (const tRepeatedStep& repeated : steps) {
    SmartMemoryBlockAppend(expanded, repeated.before, context);
    // In a counting pass a count of 10 becomes three copies, the third with "<repeat 8>", and 2 +
    // 8 = 10. A count of 2 gives two plain copies and no modifier.
    const u64 copies = context.onlyCounts() ? std::min(repeated.count, kUnlikeCopies + 1) : repeated.count;
    for (u64 copy = 0; copy < copies && context.isGood(); ++copy) {
      SmartMemoryBlockAppend(expanded, repeated.step, context);
      if (context.onlyCounts() && copy == kUnlikeCopies) {
        SmartMemoryBlockAppend(expanded, repeatModifier(repeated.count - kUnlikeCopies), context);
      }
      // The step was cut off before its repeat and semicolon, so each copy needs an ending of its
      // own, behind the modifier if there is one.
      SmartMemoryBlockAppend(expanded, kEndOfCopy, context);
    }
  }
  // Without a repeated step `rest` has not moved, and this copies the whole text.
  SmartMemoryBlockAppend(expanded, {rest, text.data() + text.size()}, context);
  return expanded;
}

}  // namespace nRELVO100::nParser
