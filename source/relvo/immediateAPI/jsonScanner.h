// Checks zero-terminated JSON text, value by value. A scanner returns the place after what it scanned, or null. It is
// lenient about numbers: it takes a leading zero, a lone minus sign, and a point or an exponent's sign without digits.
#pragma once

#include <span>

#include "platform/base/types.h"

namespace nRELVO100 {

// Of objects and arrays inside each other.
inline constexpr u32 kJSONMaxDepth = 512;

// What a scanner found. One for numbers, booleans or null leaves this alone when the text is something else.
struct jsonScanInfo {
  enum tType : u32 { kString, kNumber, kObject, kArray, kBoolean, kNull, kError };
  enum tError : u32 {
    kNoError,
    kStringExpected,  // like the next two, also for one that does not end
    kObjectExpected,
    kArrayExpected,
    kColonExpected,
    kUnexpectedAfterValue,
    kBadEscape,
    kTrailingComma,
    kTooDeep,
  };

  tType type = kNull;
  const char* position = nullptr;  // of the value or the error; for a string, of what is between its quotes
  std::size_t length = 0;          // of a string or number
  bool isReal = false;             // the number has a fraction or an exponent
  bool value = false;              // of a boolean
  tError error = kNoError;
};

// The info may be null. The depth is the number of objects and arrays that are open around the text.
using tJSONScanner = const char* (*)(const char* text, jsonScanInfo* info, u32 depth);

// One character or escape of a string.
const char* jsonScanStringChar(const char* text);

const char* jsonScanString(const char* text, jsonScanInfo* info, u32 depth = 0);
const char* jsonScanNumber(const char* text, jsonScanInfo* info, u32 depth = 0);
const char* jsonScanBool(const char* text, jsonScanInfo* info, u32 depth = 0);
const char* jsonScanNull(const char* text, jsonScanInfo* info, u32 depth = 0);
const char* jsonScanObject(const char* text, jsonScanInfo* info, u32 depth = 0);
const char* jsonScanArray(const char* text, jsonScanInfo* info, u32 depth = 0);
const char* jsonScanValue(const char* text, jsonScanInfo* info, u32 depth = 0);

// These look at the opening bracket only, and stay on it.
const char* jsonExpectObject(const char* text, jsonScanInfo* info, u32 depth = 0);
const char* jsonExpectArray(const char* text, jsonScanInfo* info, u32 depth = 0);

// The value of a member, and on to the next member or the closing brace.
const char* jsonScanMemberValue(const char* text, jsonScanInfo* info, u32 depth = 0);

// The first scanner that succeeds. If none does, the error is the first of those that lie furthest into the text.
const char* jsonScanFirstMatch(std::span<const tJSONScanner> scanners, const char* text, jsonScanInfo* info,
                               u32 depth = 0);

}  // namespace nRELVO100
