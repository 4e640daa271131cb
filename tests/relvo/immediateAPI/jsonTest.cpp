/*
 * Checks JSON writing and scanning on plain character buffers. The writer appends at a cursor
 * inside text that jsonInitBuffer has prepared, and hands back the place after the new value, or
 * null with the text unchanged. tJSONTextBuffer is taken through nested objects and arrays while
 * allocations are made to fail. The scanners all go through the helper scan, which folds the
 * returned pointer and the jsonScanInfo into one string, so each case is a text and the string
 * expected for it.
 */
#include <cstring>
#include <optional>

#include "relvo/immediateAPI/jsonScanner.h"
#include "relvo/immediateAPI/jsonWriter.h"
#include "relvo/immediateAPI/tJSONTextBuffer.h"
#include "support/allocations.h"
#include "support/status.h"

namespace nRELVO100 {
namespace {

// A cursor on an opening bracket means just inside it, so "[1]" at 0 becomes "[7,1]" with the
// comma behind the item. After white space, as in "[\r\n]" at 3, the writer must still see that
// nothing precedes the item. In the last case the bracket before the cursor belongs to a string,
// so a comma is needed.
TEST(JSONWriter, PlacesAnItemAndItsCommaByTheCursor) {
  const struct {
    const char* text;
    int cursor;
    const char* key;
    const char* expected;
  } kCases[] = {
      {"", 0, nullptr, "7"},
      {"{}", 0, "k", R"({"k":7})"},
      {"{ \t}", 0, "k", "{\"k\":7 \t}"},
      {"[\r\n]", 3, nullptr, "[\r\n7]"},
      {"[1]", 0, nullptr, "[7,1]"},
      {"[1]", 2, nullptr, "[1,7]"},
      {"[1,2]", 2, nullptr, "[1,7,2]"},
      {"[[]]", 3, nullptr, "[[],7]"},
      {R"(["["])", 4, nullptr, R"(["[",7])"},
  };
  for (const auto& [text, cursor, key, expected] : kCases) {
    // The terminator and the sentinel take a byte each, so the first size is one too few.
    for (const std::size_t size : {std::strlen(expected) + 1, std::strlen(expected) + 2}) {
      std::vector<char> buffer(size, '?');
      ASSERT_TRUE(jsonInitBuffer(buffer.data(), size, text));
      // For "[7,1]", five characters long, 6 bytes must fail and 7 must do. The failed append has
      // to leave the text as it was, not half shifted.
      const char* const end = jsonAppendU32(buffer.data() + cursor, key, 7);
      const bool fits = size == std::strlen(expected) + 2;
      EXPECT_STREQ(buffer.data(), fits ? expected : text);
      // Searching for '7' finds the appended value because no starting text or key holds that
      // digit.
      EXPECT_EQ(end, fits ? std::strchr(buffer.data(), '7') + 1 : nullptr) << text;
      EXPECT_EQ(buffer.back(), 'J');
    }
  }
}

TEST(JSONWriter, EscapesKeysAndValues) {
  char buffer[64];
  // "{}" needs four bytes: two characters, the terminator and the sentinel.
  EXPECT_FALSE(jsonInitBuffer(buffer, 3, "{}"));
  EXPECT_EQ(jsonInitBuffer(buffer, sizeof buffer, "{}"), buffer + 1);
  jsonAppendString(buffer, "\"\\", "\b\t\n\f\r\x01\x1F\x7F/\xC3\xA9");
  EXPECT_STREQ(buffer, R"({"\"\\":"\b\t\n\f\r\u0001\u001f\u007f/)"
                       "\xC3\xA9\"}");
}

TEST(JSONTextBuffer, NestsAndGrowsOrReportsThatItCannot) {
  const tNames names{std::u16string(600, u'x'), u"b"};
  const tConnectionLists connections{{1, 4294967295}, {}, {3}};
  // Every call still runs after an allocation has failed, so each must put up with a status that
  // already holds an error.
  for (tAllocationSweep sweep; sweep.next();) {
    tStatus2 status;
    std::optional<tJSONTextBuffer> buffer;
    sweep.run([&] {
      buffer.emplace("{}", status);
      buffer->appendEmptyObject("o", status);
      buffer->appendConnections(connections, status);
      buffer->appendEmptyArray("a", status);
      buffer->appendStringArray(names, status);
      // The first step leaves the array "a" and the second the object "o", which is why "last"
      // lands at the top level.
      buffer->stepOut(status);
      buffer->stepOut(status);
      buffer->appendBool("last", false, status);
    });
    ASSERT_THAT(status, HasCode(sweep.hasFailed() ? -50352 : 0));
    if (sweep.hasFailed()) continue;
    EXPECT_EQ(buffer->getText(), R"({"o":{"Connections":[[1,4294967295],[],[3]],"a":[[")" + std::string(600, 'x') +
                                     R"(","b"]]},"last":false})");
  }
}

// "type@position+length, rest" or "error code@position".
std::string scan(tJSONScanner scanner, const std::string& text) {
  // Indexed by info.type, so the order has to match the values the scanners store there.
  const char* const kTypes[] = {"string", "number", "object", "array", "boolean", "null", "error"};
  jsonScanInfo info;
  const char* const end = scanner(text.c_str(), &info, 0);
  // The info is optional: without it a scanner must still stop at the same place.
  EXPECT_EQ(scanner(text.c_str(), nullptr, 0), end);
  if (!info.position) return "no match";

  const std::string place = '@' + std::to_string(info.position - text.c_str());
  if (!end) return "error " + std::to_string(info.error) + place;
  // A real is told apart before the type is looked up. The literal true shows as "true", while
  // false has a zero value and falls through to "boolean".
  return (info.isReal  ? "real"
          : info.value ? "true"
                       : kTypes[info.type]) +
         place + '+' + std::to_string(info.length) + ", " + end;
}

// Positions are offsets from the start of the text. In {"a" 1} the missing colon is noticed at 5,
// after the space has been skipped. Text that ends too early is reported at its end, as with "[1"
// at 2. A bad escape is reported at its backslash.
TEST(JSONScanner, FindsTheValueOrTheFurthestError) {
  const struct {
    tJSONScanner scanner;
    const char* text;
    const char* expected;
  } kCases[] = {
      {jsonScanValue, R"("a\/\u00eF"x)", "string@1+9, x"},
      {jsonScanValue, "-x", "number@0+1, x"},
      {jsonScanValue, "007,", "number@0+3, ,"},
      {jsonScanValue, "1.e+]", "real@0+4, ]"},
      {jsonScanValue, "truer", "true@0+0, r"},
      {jsonScanValue, "false", "boolean@0+0, "},
      {jsonScanValue, "null ", "null@0+0,  "},
      {jsonScanValue, "{ \"a\" : [ 1 , {} ] ,\r\n\"b\":\tnull }x", "object@0+0, x"},
      {jsonScanValue, "[ ]x", "array@0+0, x"},
      {jsonScanValue, "?", "error 1@0"},
      {jsonScanNumber, "1e", "no match"},
      {jsonScanString, "\"ab", "error 1@3"},
      {jsonScanString, "\"a\nb\"", "error 1@2"},
      {jsonScanString, R"("a\x")", "error 6@2"},
      {jsonScanString, R"("\u123)", "error 6@1"},
      {jsonScanString, R"("\)", "error 6@1"},
      {jsonExpectObject, "{x", "object@0+0, {x"},
      {jsonExpectArray, "{", "error 3@0"},
      {jsonScanObject, "[", "error 2@0"},
      {jsonScanValue, "{", "error 2@1"},
      {jsonScanValue, R"({"a":1)", "error 2@6"},
      {jsonScanValue, R"({"a" 1})", "error 4@5"},
      {jsonScanValue, R"({"a":1 "b"})", "error 5@7"},
      {jsonScanValue, R"({"a":1, })", "error 7@8"},
      {jsonScanValue, "{1:1}", "error 1@1"},
      {jsonScanValue, "[1", "error 3@2"},
      {jsonScanValue, "[1 2]", "error 5@3"},
      {jsonScanValue, "[[1,]]", "error 7@4"},
  };
  for (const auto& [scanner, text, expected] : kCases) EXPECT_EQ(scan(scanner, text), expected) << text;
}

TEST(JSONScanner, RefusesNestingDeeperThan512) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_EQ(scan(jsonScanValue, nested(512)), "array@0+0, ");
  // The object is the first level, so the 512th bracket is the 513th level. It stands at 5 + 511 =
  // 516, and the error points just past it. With a million brackets the 513th stands at 512, which
  // gives 513 and shows that the scan stops at the limit.
  EXPECT_EQ(scan(jsonScanValue, R"({"a":)" + nested(512) + "}"), "error 8@517");
  EXPECT_EQ(scan(jsonScanValue, nested(1'000'000)), "error 8@513");
}

}  // namespace
}  // namespace nRELVO100
