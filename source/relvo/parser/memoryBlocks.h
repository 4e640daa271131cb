// The parser's working buffers: standard containers whose failure to grow has a reporting site of its own.
#pragma once

#include <algorithm>
#include <string>

#include "relvo/parser/tParseContext.h"

namespace nRELVO100::nParser {

// Makes room for count more elements.
template <typename tBlock>
bool SmartMemoryBlockReserve(tBlock& block, std::size_t count, const tParseContext& context) {
  constexpr tFailure kCannotGrow{kStatusOutOfMemory, kUnit, 4594};
  try {
    if (count > block.capacity() - block.size()) block.reserve(std::max(block.size() + count, 2 * block.capacity()));
  } catch (const std::bad_alloc&) {
    context.report(kCannotGrow);
  }
  return context.isGood();
}

inline void SmartMemoryBlockAppend(std::u16string& block, tText text, const tParseContext& context) {
  if (SmartMemoryBlockReserve(block, text.size(), context)) block += text;
}

template <typename tBlock>
void SmartMemoryBlockFree(tBlock& block) {
  tBlock().swap(block);
}

}  // namespace nRELVO100::nParser
