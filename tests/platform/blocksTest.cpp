/*
 * Checks that typed values written to a parameter block come back in order, and that running out
 * of room or data gives a status code rather than a crash or a huge allocation. Both block kinds
 * share the same write and read calls, which report through the status passed along.
 */
#include "platform/blocks/controlParameterBlocks.h"
#include "support/allocations.h"
#include "support/status.h"

namespace nQVBROD100 {
namespace {

using testing::ElementsAre;

TEST(Blocks, FixedBlockHoldsExactlyItsCapacity) {
  tStatus2 status;
  tFixedSizeControlParameterBlock block(5);
  block.writeU8(7, status);
  block.writeU32(0x01020304, status);
  EXPECT_OK(status);

  // The byte and the u32 have used all 5 bytes, so this sixth byte is refused and the buffer stays
  // as it was, the u32 lowest byte first.
  block.writeU8(1, status);
  EXPECT_THAT(status, HasCode(kStatusBlockFull));
  EXPECT_THAT(std::vector(block.getBuffer().begin(), block.getBuffer().end()), ElementsAre(7, 4, 3, 2, 1));
}

TEST(Blocks, ItemsComeBackInOrderAndThenRunOut) {
  tStatus2 status;
  tGrowableControlParameterBlock block;
  block.writeString("abc", status);
  block.writeWideString(u"É", status);
  block.writeWideString(u"", status);
  block.writeI32(-2, status);
  block.writeF64(0.25, status);
  // Strings carry a 4-byte length: "abc" takes 4 + 3, the single UTF-16 unit 4 + 2, the empty
  // string just 4.
  EXPECT_EQ(block.getBufferSize(), 7u + 6 + 4 + 4 + 8);

  EXPECT_EQ(block.readString(status), "abc");
  EXPECT_EQ(block.readWideString(status), u"É");
  EXPECT_EQ(block.readWideString(status), u"");
  EXPECT_EQ(block.readI32(status), -2);
  EXPECT_EQ(block.readF64(status), 0.25);
  EXPECT_OK(status);
  EXPECT_EQ(block.readU8(status), 0);
  EXPECT_THAT(status, HasCode(kStatusBlockExhausted));
}

TEST(Blocks, NeitherAClaimedLengthNorACapacityIsAllocated) {
  tStatus2 status;
  // Declared before the block, so that an allocation made by the block's constructor counts too.
  const tAllocationWatch watch;
  tFixedSizeControlParameterBlock block(UINT32_MAX);
  block.writeU32(UINT32_MAX, status);
  EXPECT_EQ(block.readWideString(status), u"");
  EXPECT_THAT(status, HasCode(kStatusBlockExhausted));
  EXPECT_LT(watch.largest, 4096u);
}

}  // namespace
}  // namespace nQVBROD100
