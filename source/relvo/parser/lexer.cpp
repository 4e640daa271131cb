#include "relvo/parser/lexer.h"

#include <algorithm>
#include <array>

#include "common/ascii.h"

namespace nRELVO100::nParser {
namespace {

// In both tables, a spelling stands before those that begin it.
constexpr tToken kPunctuation[] = {
    {kArrow, u"->"},         {kAndThen, u"&&"},       {kAnd, u"&"}, {kComma, u","}, {kTilde, u"~"}, {kSemicolon, u";"},
    {kOpeningBracket, u"["}, {kClosingBracket, u"]"},
};
constexpr tToken kKeywords[] = {{kRepeat, u"repeat"}, {kSa, u"sac"}, {kSa, u"sa"}, {kWft, u"wft"}, {kWft, u"wfa"}};

// Most tokens are names, and are not tried against the punctuation.
constexpr auto kStartsPunctuation = [] {
  std::array<bool, 0x80> table{};
  for (const tToken& mark : kPunctuation) table[mark.text.front()] = true;
  return table;
}();

bool isWideWhiteSpace(char16_t c) {
  constexpr tText kOthers = u"\x85\xA0\x1680\x180E\x2028\x2029\x202F\x205F\x3000";
  return (c >= 0x2000 && c <= 0x200A) || kOthers.find(c) != tText::npos;
}

// What iswspace accepts on Windows, so that a text reads the same on every system and in every locale. ASCII is
// told apart inline, since every character of a name is asked.
inline bool isWhiteSpace(char16_t c) { return c < 0x80 ? isAsciiSpace(c) : isWideWhiteSpace(c); }

constexpr bool isDelimiter(char16_t c) {
  switch (c) {
    case 0:
    case '-':
    case '&':
    case '<':
    case ':':
    case ',':
    case ';':
    case '/':
    case '[':
    case ']': return true;
    default: return false;
  }
}

// Every character of every name is asked, so the answers for ASCII are worked out once.
constexpr auto kEndsName = [] {
  std::array<bool, 0x80> table{};
  for (char16_t c = 0; c < table.size(); ++c) table[c] = isDelimiter(c) || isAsciiSpace(c);
  return table;
}();

inline bool isNameCharacter(char16_t c) { return c < kEndsName.size() ? !kEndsName[c] : !isWideWhiteSpace(c); }

// No predicate accepts the NUL.
template <typename tPredicate>
const char16_t* skip(const char16_t* position, tPredicate accepts) {
  while (accepts(*position)) ++position;
  return position;
}

// The first characters are compared here, since most spellings that are tried differ in the first.
bool startsWith(const char16_t* position, tText spelling) {
  if (toAsciiUpper(*position) != toAsciiUpper(spelling.front())) return false;
  return compareNoCase(position, spelling.data(), spelling.size()) == 0;
}

tToken readModifier(const char16_t*& position) {
  const char16_t* const start = position++;
  for (const tToken& keyword : kKeywords) {
    if (!startsWith(position, keyword.text)) continue;
    const char16_t* const value = skip(position + keyword.text.size(), isWhiteSpace);
    position = skip(value, [](char16_t c) { return c != '>' && c != 0; });
    if (*position == 0) break;
    return {keyword.code, {value, position++}};
  }
  return {kError, {start, position}};
}

// A name, a range or a device.
tToken readWord(const char16_t*& position) {
  const bool opensDevice = *position == '/';
  const char16_t* const start = position + opensDevice;
  if (isDelimiter(*start)) return {kError, {start, start}};

  position = skip(start, isNameCharacter);
  if (*position == ':') {
    position = skip(position + 1, isAsciiDigit);
    if (isSuffixLetter(*position)) ++position;
    return {kRange, {start, position}};
  }

  // Only the name of a device may hold spaces, and only the slash after it shows that it is one.
  const char16_t* const afterWords = skip(position, [](char16_t c) { return c == ' ' || isNameCharacter(c); });
  if (*afterWords == '/') {
    position = afterWords + 1;
    return {kDevice, {start, position}};
  }
  return {opensDevice ? kError : kName, {start, position}};
}

}  // namespace

tToken getNextToken(const char16_t*& position, const char16_t* end) {
  const char16_t* const start = position = skip(position, isWhiteSpace);
  if (*start == 0) return {start == end ? kEnd : kError, {start, start}};
  if (*start == '<') return readModifier(position);
  if (*start < kStartsPunctuation.size() && kStartsPunctuation[*start]) {
    for (const tToken& mark : kPunctuation) {
      if (!startsWith(start, mark.text)) continue;
      position += mark.text.size();
      return {mark.code, {start, position}};
    }
  }
  return readWord(position);
}

bool readPlainReference(tText text, tText& device, tText& terminal) {
  // A tilde would start its own token, and no other name character starts one.
  const auto isPlain = [](tText part) {
    return !part.empty() && part.front() != '~' &&
           std::ranges::all_of(part, [](char16_t c) { return isNameCharacter(c); });
  };
  const bool opensDevice = text.starts_with(u'/');
  if (opensDevice) text.remove_prefix(1);
  const std::size_t slash = text.find(u'/');
  if (slash == tText::npos) {
    device = {};
    terminal = text;
    return !opensDevice && isPlain(terminal);
  }
  device = text.substr(0, slash);
  terminal = text.substr(slash + 1);
  return isPlain(device) && isPlain(terminal);
}

i32 compareNoCase(const char16_t* a, const char16_t* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (toAsciiUpper(a[i]) != toAsciiUpper(b[i])) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

tText leadingDigits(tText text) { return {text.begin(), std::find_if_not(text.begin(), text.end(), isAsciiDigit)}; }

u64 valueOfDigits(tText digits) {
  u64 value = 0;
  for (const char16_t digit : digits) value = std::min(value * 10 + (digit - '0'), u64{1} << 32);
  return value;
}

}  // namespace nRELVO100::nParser
