#include "common/naturalOrder.h"
#include "common/stringConversions.h"
#include "common/tWideStringTokenizer.h"
#include "support/status.h"

namespace nRELVO100 {
namespace {

using namespace std::string_view_literals;
using namespace nQVRUNE;

TEST(Conversions, CodePagesWorkBothWays) {
  const std::tuple<u32, std::string, std::u16string> kCases[] = {
      {0, "ch0", u"ch0"},         {1, "\x80\xE9", u"€é"},     {4, "a\x82\xA0", u"a\u3042"},
      {5, "\xB0\xA1", u"\uAC00"}, {6, "\xD6\xD0", u"\u4E2D"}, {7, "", u""},
  };
  for (const auto& [encoding, narrow, wide] : kCases) {
    tStatus2 status;
    tName widened = u"old";
    std::string narrowed = "old";
    narrowToWide(narrow, widened, encoding, status);
    wideToNarrow(wide, narrowed, encoding, status);
    EXPECT_OK(status);
    EXPECT_EQ(widened.str(), wide);
    EXPECT_EQ(narrowed, narrow);
  }
}

TEST(Conversions, StopAtAZeroAndReplaceWhatTheCodePageLacks) {
  tStatus2 status;
  std::string narrow;
  wideToNarrow(u"a\u4E2Db\0c"sv, narrow, 1, status);
  EXPECT_EQ(narrow, "a?b");
}

TEST(Conversions, AnUnknownEncodingFailsAndLeavesTheOutput) {
  tStatus2 widening, narrowing;
  tName wide = u"old";
  std::string narrow = "old";
  narrowToWide("a", wide, 7, widening);
  wideToNarrow(u"a", narrow, 7, narrowing);
  EXPECT_EQ(widening.toText(), R"(-200811 (qvrune14u, source\qvrune\stringUtilities:410))");
  EXPECT_THAT(narrowing, FailedAt(-200810, "stringUtilities", 475));
  EXPECT_EQ(wide, u"old");
  EXPECT_EQ(narrow, "old");
}

TEST(Conversions, UTF8ReplacesWhatIsMalformed) {
  EXPECT_EQ(nQVTQXS100::toUTF8(u"aé€\U0001F600\xD800"), "aé€\U0001F600\uFFFD");
  EXPECT_EQ(nQVTQXS100::fromUTF8("aé€\U0001F600\xC0\x80\xED\xA0\x80\xE2\x82"), u"aé€\U0001F600\uFFFD\uFFFD\uFFFD");
}

TEST(NaturalOrder, Compares) {
  const std::pair<const char16_t*, const char16_t*> kAscending[] = {
      {u"ch2", u"ch10"},  {u"ch19", u"ch21"},  {u"A", u"a"},         {u"x", u"x1"},
      {u"ch1a", u"ch1b"}, {u"1.5", u"1.05"},   {u"ch1", u"ch01"},    {u"09", u"012"},
      {u"7", u"007"},     {u"01234", u"0912"}, {u"99", u"1\u01301"},
  };
  for (const auto& [less, greater] : kAscending) {
    EXPECT_EQ(naturalCompare(less, greater), -1) << nQVTQXS100::toUTF8(less);
    EXPECT_EQ(naturalCompare(greater, less), 1) << nQVTQXS100::toUTF8(less);
  }
  EXPECT_EQ(naturalCompare(u"x 1 ", u"x1"), 0);
  EXPECT_TRUE(naturalLess(u"z", u""));
  EXPECT_FALSE(naturalLess(u"", u"z"));
  EXPECT_FALSE(naturalLess(u"", u""));
}

TEST(Tokenizer, SkipsRunsOfDelimitersInEitherCase) {
  const std::pair<tName, tNames> kCases[] = {
      {u",,a,,b,", {u"a", u"b"}}, {u",x,", {}}, {u"", {}}, {u"aXbc", {u"a", u"bc"}}};
  for (const auto& [text, expected] : kCases) {
    tNames tokens;
    for (tWideStringTokenizer tokenizer(text, u",x"); tokenizer.hasMoreTokens();)
      tokens.push_back(tokenizer.nextToken());
    EXPECT_EQ(tokens, expected);
  }
}

}  // namespace
}  // namespace nRELVO100
