#include "common/iniFile.h"

#include <random>

#include "support/status.h"
#include "support/tTemporaryDirectory.h"

namespace nRELVO100 {
namespace {

using namespace std::string_view_literals;

class IniFile : public testing::Test {
 protected:
  i32 load(std::string_view bytes) { return iniLoadFile(file, directory.write("test.ini", bytes).c_str()); }

  // "[section]key=value|key=value|", with the values as iniGetString gives them.
  std::string content() {
    std::string text;
    for (const tIniFileSection& section : file.sections) {
      text += '[' + section.name + ']';
      for (const tIniEntry& entry : section.entries) {
        const char* value = nullptr;
        iniGetString(file, section.name, entry.key, value);
        text += entry.key + '=' + (value ? value : "<missing>") + '|';
      }
    }
    return text;
  }

  tTemporaryDirectory directory;
  tIniFile file;
};

TEST_F(IniFile, Syntax) {
  const struct {
    std::string_view bytes;
    std::string_view content;
    u32 syntax = kIniRemoveDoubleQuotes;
  } kCases[] = {
      {"", ""},
      {"\xEF\xBB\xBF[S]\r\nb=2\ra=1\0c=3"sv, "[S]a=1|b=2|c=3|"},
      {"k=dropped\n[ Ports ] trailing\n[]\n[Open\n; c=1\nplain\n=1\ne =\n my key = a b ", "[Ports]my key=a b|"},
      {"[S]\ne =", "[S]e=|", kIniKeepEmptyValues},
      {"[S]\na=\" x \"\nb=\"\"\nc='y'\nd=\"", "[S]a= x |b=|c='y'|d=\"|"},
      {"[S]\na=\"x\"\nc='y'", "[S]a=\"x\"|c=y|", kIniRemoveSingleQuotes},
      {"a:1\nb:=2\nc=3:4", "[(null)]a=1|b=2|c=3:4|", kIniLenient},
      {"[T]\nk=1\n[S]\nk=2\n[t]\nK=3\nj=4", "[S]k=2|[T]j=4|k=3|"},
      {"[S]\nA Line1=x\nB Line7=y\nA Line3=z\nC Line1=u\nd=1\nC Line2=v", "[S]A=xyz|C=u|C Line2=v|d=1|"},
      {"[S]\nA Line1=x\nA Line2147483648=y\nB Line1x=z\nC Line=w", "[S]A=x|A Line2147483648=y|B Line1x=z|C Line=w|"},
      {"[S]\na=\\x41\\\\\\n\\t\\q\\\"\\", "[S]a=A\\\n\tq\"|"},
      {"[S]\na=\\x5g\nb=\\x4\nc=\\x", "[S]a=O|b=x4|c=x|"},
  };
  for (const auto& testCase : kCases) {
    file.syntax = testCase.syntax;
    EXPECT_EQ(load(testCase.bytes), 0);
    EXPECT_EQ(content(), testCase.content);
  }
}

TEST_F(IniFile, Options) {
  file.exactNames = true;
  load("[s]\nb=1\nB=2\n[S]\n");
  EXPECT_EQ(content(), "[S][s]B=2|b=1|");

  file.sort = file.merge = false;
  load("[s]\nb=1\na=2\nb=3\n[s]\n");
  EXPECT_EQ(content(), "[s]b=1|a=2|b=1|[s]");
}

TEST_F(IniFile, CountsLinesAcrossMixedLineEnds) {
  load("[S]\r\n\r\n\n\ra=1\n\rb=\"2\"\r\r[S]");
  const tIniFileSection& section = *iniFindSection(file, " s ");
  EXPECT_EQ(iniFindKey(section, false, "a")->line, 4u);
  EXPECT_EQ(iniFindKey(section, false, "b")->line, 5u);
  EXPECT_EQ(iniFindKey(section, false, "b")->quote, '"');
  EXPECT_EQ(section.line, 7u);
}

TEST_F(IniFile, Numbers) {
  const std::tuple<std::string, i32, i32> kCases[] = {
      {"2147483647", 1, INT32_MAX},
      {"-2147483648", 1, INT32_MIN},
      {"\" +12 \"", 1, 12},
      {"\" \"", 0, 0},
      {"2147483648", -5021, 0},
      {"4294967297", -5021, 0},
      {"- 5", -5021, 0},
      {"12a", -5021, 0},
      {"+-1", -5021, 0},
      {"-", -5021, 0},
  };
  for (const auto& [text, result, expected] : kCases) {
    load("[S]\nn=" + text);
    i32 value = 0;
    EXPECT_EQ(iniGetInt32(file, "S", "n", value), result) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST_F(IniFile, FilesThatDoNotLoad) {
  for (const auto mark : {"\xFF\xFE["sv, "\xFE\xFF"sv, "\0\0\xFE\xFF"sv}) EXPECT_EQ(load(mark), -3);
  EXPECT_EQ(iniLoadFile(file, nullptr), -22);
  EXPECT_EQ(iniLoadFile(file, (directory.path() / "missing").string().c_str()), -22);
  EXPECT_EQ(iniLoadFile(file, directory.path().string().c_str()), -5001);
}

TEST_F(IniFile, LongLinesAndLargeSections) {
  std::string bytes = "[S]\nlong=" + std::string(10000, 'x') + '\n';
  for (int i = 0; i < 20000; ++i) bytes += "key" + std::to_string(i) + '=' + std::to_string(i) + '\n';
  ASSERT_EQ(load(bytes), 0);
  i32 value = 0;
  EXPECT_EQ(iniGetInt32(file, "S", "KEY12345", value), 1);
  EXPECT_EQ(value, 12345);
  EXPECT_EQ(iniFindKey(file.sections[0], false, "long")->value.size(), 10000u);
}

TEST_F(IniFile, AnyBytesLoadAndEveryKeyIsFoundAgain) {
  const std::string_view kPieces[] = {"[",     "]", "=", ":",  "\"", "\\",   "x",   " ",
                                      " Line", "1", "2", "\n", "\n", "\0"sv, "\xE9"};
  std::mt19937 random(1);
  for (u32 round = 0; round < 200; ++round) {
    std::string bytes;
    while (bytes.size() < 500) bytes += kPieces[random() % std::size(kPieces)];
    file.syntax = round % 16;
    ASSERT_EQ(load(bytes), 0);
    ASSERT_THAT(content(), testing::Not(testing::HasSubstr("<missing>")));
  }
}

}  // namespace
}  // namespace nRELVO100
