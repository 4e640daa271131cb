#pragma once

#include <span>
#include <string_view>

#include "platform/blocks/controlParameterBlocks.h"

using tBlock = nQVBROD100::tGrowableControlParameterBlock;

inline std::span<const u8> asBytes(std::string_view text) {
  return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

inline tBlock blockOf(std::string_view input) {
  nQVTRAK100::tStatus2 status;
  tBlock block;
  block.writeBytes(asBytes(input), status);
  return block;
}
