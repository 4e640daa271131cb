#pragma once

#include <optional>
#include <string>

#include "relvo/parser/tParseContext.h"

namespace nRELVO100::nParser {

inline constexpr u32 kMaxNameLength = 27;

// The names that a text such as ch0:7 or row5a:2a stands for, counting up or down.
struct tNameRange {
  u32 size() const { return (first < last ? last - first : first - last) + 1; }
  std::u16string operator[](u32 index) const;

  tText prefix;
  u32 first;
  u32 last;
  tText letter;  // after each number; may be empty
};

// Takes the text of a range token. Nothing after a failure.
std::optional<tNameRange> parseNameRange(const tParseContext& context, tText text);

}  // namespace nRELVO100::nParser
