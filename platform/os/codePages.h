// Conversion between wide text and the Windows code pages 1252, 932, 949 and 936 or the system's own, which is UTF-8
// on Linux. A character that the other side lacks is replaced. There is no result for any other code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace nOS {

inline constexpr u32 kDefaultCodePage = 0;

PLATFORM_API std::optional<std::u16string> multiByteToWide(u32 codePage, std::string_view text);
PLATFORM_API std::optional<std::string> wideToMultiByte(u32 codePage, std::u16string_view text);

}  // namespace nOS
