#include "common/status.h"

#include "support/status.h"

namespace nRELVO100 {
namespace {

const tGUID kDevice(tYZGUID{1});
const std::string kDeviceItem = "device: 00000001-0000-0000-0000-000000000000";

TEST(Reporting, EachReportHasItsCodeItemsAndTheCallersSite) {
  const std::tuple<void (*)(tStatus2&), i32, std::string> kCases[] = {
      {[](tStatus2& s) { reportInvalidDeviceName(u"D", "x", "f", 7, s); }, -200069, R"(device: "D")"},
      {[](tStatus2& s) { reportUnknownChannelName({}, u"c", "x", "f", 7, s); }, -200181, R"(channel: "c")"},
      {[](tStatus2& s) { reportNotSupportedByDevice(kDevice, "x", "f", 7, s); }, -200193, kDeviceItem},
      {[](tStatus2& s) { reportNotSupported("x", "f", 7, s); }, -200193, ""},
      {[](tStatus2& s) { reportUnknownTopologyName(u"T", "x", "f", 7, s); }, -200198, R"(topology: "T")"},
      {[](tStatus2& s) { reportChannelInUse(kDevice, u"c", "x", "f", 7, s); }, -200200,
       kDeviceItem + R"(, channel: "c")"},
  };
  for (const auto& [report, code, items] : kCases) {
    tStatus2 status;
    report(status);
    EXPECT_THAT(status, testing::AllOf(FailedAt(code, "f", 7), IsDescribedAs(items)));
    EXPECT_STREQ(status.getComponent(), "relvou");

    status = statusWith(-50352);
    report(status);
    EXPECT_EQ(status.toText(), "-50352");
  }
}

TEST(Reporting, TheDeviceIsAddedOnlyToADescriptionWithoutOne) {
  tStatus2 bare = statusWith(-1), anonymous, named;
  reportUnknownChannelName({}, u"c", kComponent, "f", 1, anonymous);
  reportInvalidDeviceName(u"D", kComponent, "f", 1, named);
  for (tStatus2* status : {&bare, &anonymous, &named}) addDeviceGUIDToStatus(kDevice, *status);

  EXPECT_EQ(bare.getDescription(), nullptr);
  EXPECT_THAT(anonymous, IsDescribedAs(R"(channel: "c", )" + kDeviceItem));
  EXPECT_THAT(named, IsDescribedAs(R"(device: "D")"));
}

TEST(Reporting, NarrowingACount) {
  tStatus2 status;
  EXPECT_EQ(checkedNarrowToU32(0xFFFFFFFF, status), 0xFFFFFFFF);
  EXPECT_OK(status);
  EXPECT_EQ(checkedNarrowToU32(0x100000000, status), 0u);
  EXPECT_THAT(status, FailedAt(-50175, "overflowCheck", 56));
}

}  // namespace
}  // namespace nRELVO100
