#include "relvo/immediateAPI/jsonScanner.h"

#include <cstring>
#include <string_view>

#include "common/ascii.h"
#include "relvo/immediateAPI/jsonCharacters.h"

namespace nRELVO100 {
namespace {

using enum jsonScanInfo::tType;
using enum jsonScanInfo::tError;

// What tells an object from an array.
struct tContainer {
  jsonScanInfo::tType type;
  char opener;
  char closer;
  jsonScanInfo::tError expected;
};
constexpr tContainer kObjects{kObject, '{', '}', kObjectExpected};
constexpr tContainer kArrays{kArray, '[', ']', kArrayExpected};

const char* succeed(const char* end, jsonScanInfo* info, const jsonScanInfo& found) {
  if (info) *info = found;
  return end;
}

const char* fail(jsonScanInfo::tError error, const char* place, jsonScanInfo* info) {
  if (info) *info = {.type = kError, .position = place, .error = error};
  return nullptr;
}

bool isOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

const char* skipDigits(const char* text) {
  while (isAsciiDigit(*text)) ++text;
  return text;
}

const char* scanWord(const char* word, const char* text, jsonScanInfo* info, const jsonScanInfo& found) {
  const std::size_t length = std::strlen(word);
  return std::strncmp(text, word, length) == 0 ? succeed(text + length, info, found) : nullptr;
}

const char* expect(const tContainer& container, const char* text, jsonScanInfo* info) {
  if (*text != container.opener) return fail(container.expected, text, info);
  return succeed(text, info, {.type = container.type, .position = text});
}

// A value inside the container, and on to the next item or the closing bracket.
const char* scanValueIn(const tContainer& container, const char* text, jsonScanInfo* info, u32 depth) {
  text = jsonScanValue(text, info, depth);
  if (!text) return nullptr;
  text = skipJSONSpace(text);
  if (*text == container.closer) return text;
  if (*text != ',') return fail(*text ? kUnexpectedAfterValue : container.expected, text, info);
  text = skipJSONSpace(text + 1);
  return *text == container.closer ? fail(kTrailingComma, text, info) : text;
}

const char* scanElement(const char* text, jsonScanInfo* info, u32 depth) {
  return scanValueIn(kArrays, text, info, depth);
}

const char* scanMember(const char* text, jsonScanInfo* info, u32 depth) {
  text = jsonScanString(text, info);
  if (!text) return nullptr;
  text = skipJSONSpace(text);
  if (*text != ':') return fail(kColonExpected, text, info);
  return jsonScanMemberValue(skipJSONSpace(text + 1), info, depth);
}

const char* scanContainer(const tContainer& container, tJSONScanner scanItem, const char* text, jsonScanInfo* info,
                          u32 depth) {
  if (!expect(container, text, info)) return nullptr;
  // Placed inside the bracket, the error outranks those of the scanners that did not know the bracket.
  if (depth >= kJSONMaxDepth) return fail(kTooDeep, text + 1, info);

  const char* place = skipJSONSpace(text + 1);
  if (container.type == kObject && *place == 0) return fail(kObjectExpected, place, info);
  while (place && *place != container.closer) place = scanItem(place, info, depth + 1);
  return place ? succeed(place + 1, info, {.type = container.type, .position = text}) : nullptr;
}

}  // namespace

const char* jsonScanStringChar(const char* text) {
  if (isJSONControl(*text)) return nullptr;
  if (*text++ != '\\') return text;
  if (isOneOf(*text, "\"/\\bfnrt")) return text + 1;
  if (*text++ != 'u') return nullptr;
  for (int digit = 0; digit < 4; ++digit) {
    if (!isOneOf(toAsciiLower(*text++), "0123456789abcdef")) return nullptr;
  }
  return text;
}

const char* jsonScanString(const char* text, jsonScanInfo* info, u32) {
  if (*text != '"') return fail(kStringExpected, text, info);
  const char* const first = text + 1;
  const char* place = first;
  while (*place != '"') {
    const char* const next = jsonScanStringChar(place);
    if (!next) return fail(*place == '\\' ? kBadEscape : kStringExpected, place, info);
    place = next;
  }
  return succeed(place + 1, info, {.type = kString, .position = first, .length = std::size_t(place - first)});
}

const char* jsonScanNumber(const char* text, jsonScanInfo* info, u32) {
  if (*text != '-' && !isAsciiDigit(*text)) return nullptr;
  const char* const wholeEnd = skipDigits(text + 1);
  const char* end = *wholeEnd == '.' ? skipDigits(wholeEnd + 1) : wholeEnd;
  if (isOneOf(*end, "eE")) {
    if (!isOneOf(end[1], "+-0123456789")) return nullptr;
    end = skipDigits(end + 2);
  }
  return succeed(end, info,
                 {.type = kNumber, .position = text, .length = std::size_t(end - text), .isReal = end != wholeEnd});
}

const char* jsonScanBool(const char* text, jsonScanInfo* info, u32) {
  const bool value = *text == 't';
  return scanWord(value ? "true" : "false", text, info, {.type = kBoolean, .position = text, .value = value});
}

const char* jsonScanNull(const char* text, jsonScanInfo* info, u32) {
  return scanWord("null", text, info, {.type = kNull, .position = text});
}

const char* jsonScanObject(const char* text, jsonScanInfo* info, u32 depth) {
  return scanContainer(kObjects, scanMember, text, info, depth);
}

const char* jsonScanArray(const char* text, jsonScanInfo* info, u32 depth) {
  return scanContainer(kArrays, scanElement, text, info, depth);
}

const char* jsonScanValue(const char* text, jsonScanInfo* info, u32 depth) {
  static constexpr tJSONScanner kValues[] = {jsonScanString, jsonScanNumber, jsonScanObject,
                                             jsonScanArray,  jsonScanBool,   jsonScanNull};
  return jsonScanFirstMatch(kValues, text, info, depth);
}

const char* jsonExpectObject(const char* text, jsonScanInfo* info, u32) { return expect(kObjects, text, info); }
const char* jsonExpectArray(const char* text, jsonScanInfo* info, u32) { return expect(kArrays, text, info); }

const char* jsonScanMemberValue(const char* text, jsonScanInfo* info, u32 depth) {
  return scanValueIn(kObjects, text, info, depth);
}

const char* jsonScanFirstMatch(std::span<const tJSONScanner> scanners, const char* text, jsonScanInfo* info,
                               u32 depth) {
  jsonScanInfo furthest;
  for (const tJSONScanner scan : scanners) {
    jsonScanInfo found;
    if (const char* const end = scan(text, &found, depth)) return succeed(end, info, found);
    if (found.type == kError && (furthest.type != kError || found.position > furthest.position)) furthest = found;
  }
  return furthest.type == kError ? fail(furthest.error, furthest.position, info) : nullptr;
}

}  // namespace nRELVO100
