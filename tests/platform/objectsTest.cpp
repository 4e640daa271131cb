/*
 * Checks the object model from three sides: creating objects by class name, copying them by clone
 * and through a block, and reading a GUID from text. The GUID class serves as the sample object
 * throughout.
 */
#include "platform/blocks/controlParameterBlocks.h"
#include "platform/objects/registration.h"
#include "support/status.h"

namespace nQVVANT100 {
namespace {

constexpr char kText[] = "01234567-89AB-CDEF-0123-456789ABCDEF";
// The same value as kText; the last eight bytes stand in the order in which they are written.
constexpr tYZGUID kPlain{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(Objects, CreationByNameChecksNameAndClass) {
  const std::pair<const char*, i32> kCases[] = {
      {"nQVVANT100::tGUID", 0},
      {"nQVVANT100::iCloneable", -88306},
      {"nQVSTOVTS100::tGenericStatusDescription", -89000},
      {"nQVVANT100::tguid", kStatusUnknownClass},
  };
  for (const auto& [name, code] : kCases) {
    tStatus2 status;
    // An object must come back exactly when the code is 0. The last name differs from the first in
    // case alone and counts as unknown.
    EXPECT_EQ(createByName<iExternalizable>(name, status) != nullptr, code == 0) << name;
    EXPECT_THAT(status, HasCode(code)) << name;
  }
}

TEST(Objects, AnObjectSurvivesCloningAndItsStream) {
  tStatus2 status;
  const auto copy = adoptAs<tGUID>(tGUID(kPlain).clone(status), status);
  nQVBROD100::tGrowableControlParameterBlock block;
  block.writeObject(*copy, status);
  const auto read = block.readObject<tGUID>(status);
  ASSERT_OK(status);
  EXPECT_EQ(read->toString(), kText);
}

TEST(GUID, ParsesOnlyItsTextForm) {
  tStatus2 status;
  // Braces and lower-case digits are accepted.
  EXPECT_EQ(tGUID::fromString("{01234567-89ab-cdef-0123-456789abcdef}", status), kPlain);
  EXPECT_OK(status);
  // The last two are one digit short and end in a G, which is no hexadecimal digit.
  for (const char* text :
       {"", "{", "{}", "01234567-89AB-CDEF-0123-456789ABCDE", "01234567-89AB-CDEF-0123-456789ABCDEG"}) {
    // Cleared so that the code checked below comes from this text and not an earlier one.
    status.clear();
    EXPECT_TRUE(tGUID::fromString(text, status).isNull());
    EXPECT_THAT(status, HasCode(kStatusMalformedGUID)) << text;
  }
}

}  // namespace
}  // namespace nQVVANT100
