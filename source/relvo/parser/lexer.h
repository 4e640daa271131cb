// The tokens of terminal references, connection lists, relay lists and scan lists.
#pragma once

#include <string_view>

#include "platform/base/types.h"

namespace nRELVO100::nParser {

using tText = std::u16string_view;

enum class tTokenCode : u32 {
  kEnd = 0,
  kArrow = 1,            // ->
  kComma = 2,            // ,
  kAnd = 3,              // &
  kAndThen = 4,          // &&
  kTilde = 5,            // ~
  kSemicolon = 6,        // ;
  kRange = 7,            // ch0:7
  kName = 8,             // ch0
  kDevice = 9,           // /Dev1/, whose text is Dev1/
  kOpeningBracket = 10,  // [
  kClosingBracket = 11,  // ]
  kRepeat = 12,          // <repeat N>, whose text is N
  kSa = 14,              // <sa X> or <sac X>, whose text is X
  kWft = 15,             // <wft X> or <wfa X>, whose text is X
  kError = 16,
};
using enum tTokenCode;

struct tToken {
  template <typename... tCodes>
  bool is(tCodes... codes) const {
    return ((code == codes) || ...);
  }
  bool isTerminal() const { return is(kName, kRange); }
  bool startsItem() const { return isTerminal() || is(kTilde, kDevice, kOpeningBracket); }
  bool startsItemOrIsEnd() const { return startsItem() || is(kEnd); }

  // Of a device token.
  tText deviceName() const { return text.substr(0, text.size() - 1); }

  tTokenCode code = kEnd;
  tText text;  // inside the parsed text
};

// Reads a token of a text that ends where a NUL follows it, and moves the position past the token. No grammar has a
// place for a NUL before the end, so there it is an error token.
tToken getNextToken(const char16_t*& position, const char16_t* end);

// Whether the text is a terminal reference of name characters alone, in any script: a name, or a device, a slash and a
// name, with or without a slash before the device, and no part starting with a tilde. Such a text reads as the
// device's token, the name's and the end, so most references are split here without reading tokens, whichever of the
// spellings that compare equal they use. The device is empty where there is none.
bool readPlainReference(tText text, tText& device, tText& terminal);

// Only ASCII letters match in either case. Gives -1, 0 or 1.
i32 compareNoCase(const char16_t* a, const char16_t* b, std::size_t count);

// The letters that may follow the numbers of a range.
constexpr bool isSuffixLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

tText leadingDigits(tText text);

// What does not fit 32 bits gives 2^32.
u64 valueOfDigits(tText digits);

}  // namespace nRELVO100::nParser
