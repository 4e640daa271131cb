#include "relvo/parser/tParseContext.h"

#include <algorithm>

#include "platform/text/tCaseInsensitiveBasicString.h"
#include "relvo/parser/tParser.h"

namespace nRELVO100::nParser {
namespace {

constexpr tFailure kNoItem{kStatusNoItemAfterSeparator, kUnit, 3207};
constexpr tFailure kNeitherItemNorEnd{kStatusNoItemAfterSeparator, kUnit, 3249};

}  // namespace

const tToken& tParseContext::advanceToken(bool keep) {
  if (!isGood()) return token;
  if (!tokenPending) {
    countConsumedText();
    const char16_t* const start = position;
    token = getNextToken(position, textEnd);
    consumed = position - start;
  }
  tokenPending = keep;
  return token;
}

// A scan list also moves the position by itself. The count then runs over other characters than were consumed, and
// may have fewer before it than it needs.
void tParseContext::countConsumedText() {
  const std::size_t available = std::min<std::size_t>(consumed, position - textStart);
  column += static_cast<i32>(consumed - available);
  for (const char16_t c : tText(position - available, available)) {
    line += c == '\n';
    column = c == '\n' ? 1 : column + 1;
  }
}

void tParseContext::expectItemAfterSeparator() {
  if (!peek().startsItem()) reportToken(kNoItem);
}

void tParseContext::expectItemOrEndAfterSeparator() {
  if (!peek().startsItemOrIsEnd()) reportToken(kNeitherItemNorEnd);
}

// As device names compare everywhere else, outside ASCII too: a spelling that names the same device never starts
// another group, nor refuses a path as one to another device.
bool tParseContext::namesCurrentDevice() const {
  return nQVTQXS100::compareNoCase(token.deviceName(), deviceText) == 0;
}

bool tParseContext::readPath(const tPathFailures& failures) {
  firstToken = token;
  if (!advanceToken().is(kArrow)) reportToken(failures.noArrow);
  return readSecondTerminal(failures);
}

bool tParseContext::readSecondTerminal(const tPathFailures& failures) {
  if (advanceToken().is(kDevice)) {
    if (!namesCurrentDevice()) reportToken(failures.otherDevice, kUsageChannel);
    advanceToken();
  }
  if (!token.isTerminal()) report(failures.noSecondTerminal);
  secondToken = token;
  return isGood();
}

void tParseContext::report(const tFailure& failure, tDescription description, std::size_t columnOffset) const {
  failure.record(description.set(kUsageLine, line).set(kUsageColumn, static_cast<i32>(column + columnOffset)), status);
}

void tParseContext::reportText(const tFailure& failure, tText text, tUsageType usage) const {
  report(failure, tDescription().set(usage, tName(text)));
}

void tParseContext::reportToken(const tFailure& failure, tUsageType usage) const {
  reportText(failure, token.text, usage);
}

bool tParseContext::checkLength(tText text, u32 limit, const tFailure& failure) const {
  if (text.size() > limit) {
    report(failure, tDescription().set(kUsageOffendingText, tName(text)).set(kUsageLengthLimit, limit));
  }
  return isGood();
}

bool tParseContext::checkActionCount(u64 count) const {
  if (count > tParser::kMaxActions) status.setCode(kStatusOutOfMemory);
  return isGood();
}

}  // namespace nRELVO100::nParser
