// For text that is UTF-8 on every system, whatever its code page. What is malformed becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace nQVTQXS100 {

PLATFORM_API std::string toUTF8(std::u16string_view text);
PLATFORM_API std::u16string fromUTF8(std::string_view text);

}  // namespace nQVTQXS100
