// The character classes that the JSON writer and scanner share.
#pragma once

namespace nRELVO100 {

constexpr bool isJSONSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Such a byte stands in a string only as an escape.
constexpr bool isJSONControl(char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7F'; }

constexpr const char* skipJSONSpace(const char* text) {
  while (isJSONSpace(*text)) ++text;
  return text;
}

}  // namespace nRELVO100
