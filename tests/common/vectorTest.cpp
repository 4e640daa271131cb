#include "common/tCloneableExternalizableVector.h"
#include "platform/blocks/controlParameterBlocks.h"
#include "support/allocations.h"
#include "support/status.h"

namespace nRELVO100::nQVDRIVERUTILS000 {
namespace {

using testing::ElementsAre;

template <typename T>
void checkVector(const std::string& elementName, T value, u32 itemSize) {
  SCOPED_TRACE(elementName);
  using tVector = tCloneableExternalizableVector<T>;
  tStatus2 status;
  const auto vector = nQVVANT100::createByName<tVector>(
      "nRELVO100::nQVDRIVERUTILS000::tCloneableExternalizableVector<" + elementName + ">", status);
  ASSERT_OK(status);
  vector->assign(2, value);

  nQVBROD100::tGrowableControlParameterBlock block;
  nQVVANT100::adoptAs<tVector>(vector->clone(status), status)->writeExternal(block, status);
  EXPECT_EQ(block.getBufferSize(), 8 + 2 * itemSize);

  vector->assign(5, T{});
  vector->readExternal(block, status);
  EXPECT_OK(status);
  EXPECT_THAT(*vector, ElementsAre(value, value));
}

TEST(TypedVectors, AreCreatedByNameClonedAndStreamed) {
  checkVector<std::string>("_STL::string ", "ab", 6);
  checkVector<tName>("_STL::wstring", u"ab", 8);
  checkVector<i8>("i8 ", -1, 1);
  checkVector<u8>("u8 ", 200, 1);
  checkVector<i16>("i16 ", -300, 2);
  checkVector<u16>("u16 ", 60000, 2);
  checkVector<i32>("i32 ", INT32_MIN, 4);
  checkVector<u32>("u32 ", UINT32_MAX, 4);
  checkVector<i64>("i64 ", INT64_MIN, 8);
  checkVector<u64>("u64 ", UINT64_MAX, 8);
  checkVector<f32>("f32 ", 0.5f, 4);
  checkVector<f64>("f64 ", 0.1, 8);
}

TEST(TypedVectors, ACountBeyondTheDataFailsWithoutAllocatingForIt) {
  tStatus2 status;
  nQVBROD100::tGrowableControlParameterBlock block;
  block.writeU64(u64{1} << 40, status);
  block.writeU32(7, status);

  tCloneableExternalizableVector<u32> vector;
  const tAllocationWatch watch;
  vector.readExternal(block, status);
  EXPECT_LT(watch.largest, 100u);
  EXPECT_THAT(status, HasCode(kStatusBlockExhausted));
  EXPECT_THAT(vector, ElementsAre(7));
}

}  // namespace
}  // namespace nRELVO100::nQVDRIVERUTILS000
