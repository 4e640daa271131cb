/*
 * Writes and reads bit fields with shifts that give 0 for counts of 32 or more, which C++ leaves
 * undefined.
 */
#include "relvo/command/bitManipulation.h"

namespace nRELVO100::nBitManipulation {
namespace {

constexpr u32 kWordWidth = 32;

constexpr u32 shiftedLeft(u32 value, u32 count) { return count < kWordWidth ? value << count : 0; }
constexpr u32 shiftedRight(u32 value, u32 count) { return count < kWordWidth ? value >> count : 0; }

}  // namespace

void setField32(u32& word, u32 lsb, u32 width, u32 value) {
  const u32 mask = shiftedRight(0xFFFFFFFF, kWordWidth - width);
  word = (word & ~shiftedLeft(mask, lsb)) | shiftedLeft(value & mask, lsb);
}

u32 getField32(u32 word, u32 lsb, u32 width) {
  // Shifts out the bits above the field, then those below: for 0xABCD, lsb 4 and width 8,
  // 0xBCD00000 becomes 0xBC. If lsb + width exceeds 32, the first count wraps to a huge number and
  // the result is 0.
  return shiftedRight(shiftedLeft(word, kWordWidth - lsb - width), kWordWidth - width);
}

}  // namespace nRELVO100::nBitManipulation
