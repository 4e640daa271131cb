// Edits JSON text in place. A buffer holds the zero-terminated text, then zero bytes, which are the free room, and in
// its last byte a sentinel. So a cursor into the text is all that an operation needs.
//
// A cursor on an opening bracket inserts after it, and any other cursor inserts before itself. Commas are placed as
// needed. The brackets of the text must match.
#pragma once

#include "platform/base/types.h"

namespace nRELVO100 {

inline constexpr char kJSONSentinel = 'J';

// A null start text keeps the one that is there. Returns the text's last character, or its end when it is empty; null
// when it does not fit.
char* jsonInitBuffer(char* buffer, std::size_t size, const char* startText);

// Whether the cursor is on a bracket of an object or array that holds only white space.
bool jsonContainerIsEmpty(const char* cursor);

// Opens a gap for an item and returns its start. Null, with nothing changed, when the room is short.
char* jsonMakeRoom(char* cursor, std::size_t size);

std::size_t jsonEscapedLength(const char* text);

// Returns the end of what it wrote, which is not terminated.
char* jsonEscapeString(char* destination, const char* text);

// These write a member or, with a null key, a bare value, and return the place after it, where the next one goes. Null
// when there is no room or the cursor is null.
char* jsonAppendString(char* cursor, const char* key, const char* value);
char* jsonAppendBool(char* cursor, const char* key, bool value);
char* jsonAppendU32(char* cursor, const char* key, u32 value);
char* jsonAppendEmptyObject(char* cursor, const char* key);
char* jsonAppendEmptyArray(char* cursor, const char* key);

// Enlarges the buffer and returns the cursor's new place; null when it cannot.
using tJSONGrow = char* (*)(char* cursor, void* context);

// Tries the append, and again after each growth.
template <typename tAppend>
char* jsonAppendGrowing(char* cursor, tJSONGrow grow, void* context, tAppend append) {
  for (; cursor; cursor = grow ? grow(cursor, context) : nullptr) {
    if (char* const end = append(cursor)) return end;
  }
  return nullptr;
}

char* jsonAppendStringGrowing(char* cursor, const char* key, const char* value, tJSONGrow grow, void* context);
char* jsonAppendU32Growing(char* cursor, const char* key, u32 value, tJSONGrow grow, void* context);

}  // namespace nRELVO100
