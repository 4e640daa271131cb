// Bit fields of a command word, for the driver side. Bits that would lie outside the word are never touched.
#pragma once

#include "platform/base/types.h"

namespace nRELVO100::nBitManipulation {

RELVOU_API void setField32(u32& word, u32 lsb, u32 width, u32 value);

// Zero for a field that does not lie within the word.
RELVOU_API u32 getField32(u32 word, u32 lsb, u32 width);

}  // namespace nRELVO100::nBitManipulation
