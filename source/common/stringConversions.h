// Between narrow and wide text. A failure leaves the output as it was.
#pragma once

#include <string>
#include <string_view>

#include "common/names.h"

namespace nQVRUNE {

using nRELVO100::tName;
using nRELVO100::tStatus2;

u32 getCodePageForEncoding(u32 encoding);

// These read the input up to its first zero.
void narrowToWide(std::string_view narrow, tName& wide, u32 encoding, tStatus2& status);
void wideToNarrow(std::u16string_view wide, std::string& narrow, u32 encoding, tStatus2& status);
void narrowToWideDefault(std::string_view narrow, tName& wide, tStatus2& status);
void wideToNarrowDefault(std::u16string_view wide, std::string& narrow, tStatus2& status);

}  // namespace nQVRUNE

namespace nRELVO100 {

// The conversions in the system's code page, as expressions. Empty after a failure.
tName widened(std::string_view narrow, tStatus2& status);
std::string narrowed(std::u16string_view wide, tStatus2& status);

// One unit a byte, with no code page: for ASCII text.
void widenNarrowString(std::string_view narrow, tName& wide, tStatus2& status);

}  // namespace nRELVO100
