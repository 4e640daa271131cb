#include "relvo/immediateAPI/jsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "relvo/immediateAPI/jsonCharacters.h"

namespace nRELVO100 {
namespace {

bool isOpeningBracket(char c) { return c == '{' || c == '['; }

// The nearest character before the cursor that is not white space.
char lastBefore(const char* cursor) {
  do --cursor;
  while (isJSONSpace(*cursor));
  return *cursor;
}

// The letter of the byte's two-character escape; zero when it has none.
char escapeLetterOf(char c) {
  switch (c) {
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\f': return 'f';
    case '\r': return 'r';
    case '"':
    case '\\': return c;
    default: return 0;
  }
}

// Hands the escaped text to the sink, byte by byte.
template <typename tSink>
void escape(const char* text, tSink put) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : std::string_view(text)) {
    if (const char letter = escapeLetterOf(c)) {
      for (const char part : {'\\', letter}) put(part);
    } else if (isJSONControl(c)) {
      for (const char part : {'\\', 'u', '0', '0', kDigits[c / 16], kDigits[c % 16]}) put(part);
    } else {
      put(c);
    }
  }
}

std::size_t quotedLength(const char* text) { return jsonEscapedLength(text) + 2; }

char* writeQuoted(char* place, const char* text) {
  *place++ = '"';
  place = jsonEscapeString(place, text);
  *place++ = '"';
  return place;
}

// Makes room for a member, writes its key, and returns the place of its value.
char* beginMember(char* cursor, const char* key, std::size_t valueLength) {
  char* place = jsonMakeRoom(cursor, (key ? quotedLength(key) + 1 : 0) + valueLength);
  if (place && key) {
    place = writeQuoted(place, key);
    *place++ = ':';
  }
  return place;
}

char* appendVerbatim(char* cursor, const char* key, std::string_view value) {
  char* const place = beginMember(cursor, key, value.size());
  return place ? std::copy(value.begin(), value.end(), place) : nullptr;
}

}  // namespace

char* jsonInitBuffer(char* buffer, std::size_t size, const char* startText) {
  const std::size_t length = startText ? std::strlen(startText) : std::find(buffer, buffer + size, 0) - buffer;
  if (size < length + 2) return nullptr;
  if (startText) std::copy_n(startText, length, buffer);
  std::fill(buffer + length, buffer + size - 1, 0);
  buffer[size - 1] = kJSONSentinel;
  return length == 0 ? buffer : buffer + length - 1;
}

bool jsonContainerIsEmpty(const char* cursor) {
  switch (*cursor) {
    case '{': return *skipJSONSpace(cursor + 1) == '}';
    case '[': return *skipJSONSpace(cursor + 1) == ']';
    case '}': return lastBefore(cursor) == '{';
    case ']': return lastBefore(cursor) == '[';
    default: return false;
  }
}

char* jsonMakeRoom(char* cursor, std::size_t size) {
  if (!cursor) return nullptr;
  const bool goesFirst = isOpeningBracket(*cursor);
  char* const place = goesFirst ? cursor + 1 : cursor;
  const bool needsComma = *place != 0 && !jsonContainerIsEmpty(cursor);
  const std::size_t needed = size + needsComma;

  const std::size_t tailSize = std::strlen(place) + 1;
  for (std::size_t free = 0; free < needed; ++free) {
    if (place[tailSize + free] != 0) return nullptr;
  }
  std::memmove(place + needed, place, tailSize);

  if (!needsComma) return place;
  place[goesFirst ? size : 0] = ',';
  return goesFirst ? place : place + 1;
}

std::size_t jsonEscapedLength(const char* text) {
  std::size_t length = 0;
  escape(text, [&](char) { ++length; });
  return length;
}

char* jsonEscapeString(char* destination, const char* text) {
  escape(text, [&](char c) { *destination++ = c; });
  return destination;
}

char* jsonAppendString(char* cursor, const char* key, const char* value) {
  char* const place = beginMember(cursor, key, quotedLength(value));
  return place ? writeQuoted(place, value) : nullptr;
}

char* jsonAppendBool(char* cursor, const char* key, bool value) {
  return appendVerbatim(cursor, key, value ? "true" : "false");
}

char* jsonAppendU32(char* cursor, const char* key, u32 value) {
  char digits[10];
  return appendVerbatim(cursor, key, {digits, std::to_chars(digits, std::end(digits), value).ptr});
}

char* jsonAppendEmptyObject(char* cursor, const char* key) { return appendVerbatim(cursor, key, "{}"); }
char* jsonAppendEmptyArray(char* cursor, const char* key) { return appendVerbatim(cursor, key, "[]"); }

char* jsonAppendStringGrowing(char* cursor, const char* key, const char* value, tJSONGrow grow, void* context) {
  return jsonAppendGrowing(cursor, grow, context, [&](char* at) { return jsonAppendString(at, key, value); });
}

char* jsonAppendU32Growing(char* cursor, const char* key, u32 value, tJSONGrow grow, void* context) {
  return jsonAppendGrowing(cursor, grow, context, [&](char* at) { return jsonAppendU32(at, key, value); });
}

}  // namespace nRELVO100
